/*
 * Finds a text by binary search over a constant table.
 */
#include "resources/StringTable.h"

#include <algorithm>
#include <iterator>

namespace vocabrix {
namespace {

struct Entry {
  int id;
  std::string_view text;
};

// In ascending order of id.
constexpr Entry kStrings[] = {
    {IDS_CATEGORY_TITLE, "词汇分类"},
    {IDS_DETAILS_HINT, "点击上面每行可以出现详细解释"},
    {IDS_APP_TITLE, "Vocabrix"},
};

}  // namespace

std::string_view LoadResourceString(int id) {
  const auto it = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                                   [](const Entry& entry, int key) { return entry.id < key; });
  // lower_bound stops at the first id not below the key, so an absent id needs the equality check:
  // 202 lands on 57344 and gives an empty view.
  return it != std::end(kStrings) && it->id == id ? it->text : std::string_view();
}

}  // namespace vocabrix
