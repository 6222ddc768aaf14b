#include "review/Parts.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace vocabrix::review {
namespace {

// Below this many items a thread costs more than it saves.
constexpr std::size_t kItemsForParts = 16384;
constexpr std::size_t kMaxParts = 4;

}  // namespace

std::size_t PartsFor(std::size_t items) {
  if (items < kItemsForParts) return 1;
  return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, kMaxParts);
}

void RunParts(std::size_t parts, const std::function<void(std::size_t part)>& part) {
  std::vector<std::jthread> helpers;
  for (std::size_t i = 1; i < parts; ++i) {
    try {
      helpers.emplace_back(part, i);
    } catch (const std::system_error&) {
      part(i);
    }
  }
  if (parts > 0) part(0);
}  // the helpers are joined as they go

}  // namespace vocabrix::review
