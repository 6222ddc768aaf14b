// Checking a dictation answer: what counts as right, and which letters of the word are marked
// when it is wrong.
#include "review/Dictation.h"

#include <gtest/gtest.h>

#include <string>

namespace vocabrix::review {
namespace {

// The word with its wrong letters in brackets: "ab[a]ndon".
std::string Marked(std::string_view word, const SpellingCheck& check) {
  std::string text;
  for (std::size_t i = 0; i < word.size(); ++i) {
    text += check.wrong[i] ? "[" + std::string(1, word[i]) + "]" : std::string(1, word[i]);
  }
  return text;
}

TEST(DictationTest, AnswersAreRightOrMarkedLetterByLetter) {
  struct Case {
    const char* typed;
    const char* word;
    bool right;
    const char* marked;
  };
  const Case cases[] = {
      {"abandon", "abandon", true, "abandon"},
      {"  Abandon \t", "abandon", true, "abandon"},  // case and spaces around do not count
      {"monday", "Monday", true, "Monday"},
      {"abndon", "abandon", false, "ab[a]ndon"},   // a letter missed marks that letter
      {"abandoon", "abandon", false, "abandon"},   // an extra letter: every letter was there
      {"abamdon", "abandon", false, "aba[n]don"},  // one letter for another
      {"recieve", "receive", false, "rec[e]ive"},  // two letters swapped: one is out of place
      {"", "abandon", false, "[a][b][a][n][d][o][n]"},
      {"xyz", "abandon", false, "[a][b][a][n][d][o][n]"},
      {"aban don", "abandon", false, "abandon"},  // a space inside is a letter too many
      {"ice-cream", "ice cream", false, "ice[ ]cream"},
  };
  for (const Case& c : cases) {
    const SpellingCheck check = CheckSpelling(c.typed, c.word);
    EXPECT_EQ(check.right, c.right) << c.typed;
    EXPECT_EQ(Marked(c.word, check), c.marked) << c.typed;
  }
}

}  // namespace
}  // namespace vocabrix::review
