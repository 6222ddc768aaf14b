/*
 * Marks a typed answer against the word by filling a longest-common-subsequence table backwards,
 * then walking it forwards to choose which word bytes it keeps.
 */
#include "review/Dictation.h"

#include <algorithm>
#include <cstddef>

#include "platform/text/AsciiCase.h"

namespace vocabrix::review {
namespace {

std::string_view Trimmed(std::string_view text) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

SpellingCheck CheckSpelling(std::string_view typed, std::string_view word) {
  typed = Trimmed(typed);
  const std::size_t n = word.size();
  const std::size_t m = typed.size();
  // lengths[i][j]: the longest common subsequence of word[i..] and typed[j..].
  std::vector<std::size_t> lengths((n + 1) * (m + 1), 0);
  const auto at = [m, &lengths](std::size_t i, std::size_t j) -> std::size_t& {
    return lengths[i * (m + 1) + j];
  };
  // Cells are filled from the last row and column backwards, so each cell's right and lower
  // neighbours are ready; row n and column m stay zero.
  for (std::size_t i = n; i-- > 0;) {
    for (std::size_t j = m; j-- > 0;) {
      at(i, j) = FoldAscii(word[i]) == FoldAscii(typed[j]) ? at(i + 1, j + 1) + 1
                                                           : std::max(at(i + 1, j), at(i, j + 1));
    }
  }
  SpellingCheck check;
  check.wrong.assign(n, true);
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < n && j < m) {
    // A match is taken only where it lies on a longest path; on a tie the walk skips a word byte,
    // which stays marked wrong.
    if (FoldAscii(word[i]) == FoldAscii(typed[j]) && at(i, j) == at(i + 1, j + 1) + 1) {
      check.wrong[i++] = false;
      ++j;
    } else if (at(i + 1, j) >= at(i, j + 1)) {
      ++i;
    } else {
      ++j;
    }
  }
  // For a right answer the lengths must be equal and the whole word must match: "cat" typed as
  // "ct" matches 2 of 3 bytes, marks 'a' and is wrong.
  check.right = n == m && at(0, 0) == n;
  return check;
}

}  // namespace vocabrix::review
