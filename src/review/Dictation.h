// Dictation: the word is heard, the learner types it, and the typed text is checked against
// the word. Pure functions; any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vocabrix::review {

// What a typed answer gets: right or not, and which letters of the word were missed or typed
// wrongly (one flag per byte of the word), for showing the word with those letters marked.
struct SpellingCheck {
  bool right = false;
  std::vector<bool> wrong;  // wrong[i]: byte i of the word is not where the learner had it
};

// Checks `typed` against `word` (both ASCII or GBK bytes): spaces around the typed text and
// letter case do not count ("Monday" typed as "monday" is right). The letters marked wrong
// are those of the word outside a longest common subsequence of the two, compared without
// case, so that one missing or extra letter marks one letter, not the rest of the word.
SpellingCheck CheckSpelling(std::string_view typed, std::string_view word);

}  // namespace vocabrix::review
