/*
 * Builds the result from the pieces between hits, then moves it in.
 */
#include "platform/text/Replace.h"

#include <utility>

namespace vocabrix {

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  std::size_t hit = text.find(from);
  if (hit == std::string::npos) return;
  std::string out;
  out.reserve(text.size());
  std::size_t start = 0;
  for (; hit != std::string::npos; hit = text.find(from, start)) {
    out.append(text, start, hit - start);
    out.append(to);
    // Resuming after the hit keeps matches from overlapping: replacing "aa" in "aaa" gives one
    // replacement and a trailing "a".
    start = hit + from.size();
  }
  out.append(text, start, std::string::npos);
  text = std::move(out);
}

}  // namespace vocabrix
