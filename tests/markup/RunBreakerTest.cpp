/*
 * Checks how BreakRun chooses where a run ends on a line. The character widths come from
 * RunWidths, which measures each character once through a supplied function. FakeAdvance makes
 * those widths fixed, so the room in each case decides the cut by simple sums.
 */
#include "markup/RunBreaker.h"

#include <gtest/gtest.h>

#include <string>

#include "ExactBuffer.h"

namespace vocabrix {
namespace {

using test::ExactBuffer;

// Every single-byte character is 10 pixels wide, every double-byte character 20.
int FakeAdvance(std::string_view character) {
  // A character arrives as its own bytes, so its size tells a single-byte character from a
  // double-byte one.
  return character.size() == 1 ? 10 : 20;
}

TEST(RunBreaker, Cuts) {
  struct Case {
    const char* name;
    std::string_view run;
    int room;
    bool line_empty;
    std::string_view piece;
    std::string_view rest;
  };
  // piece_end and rest_start are offsets into the run. "hello world" in 70 pixels is cut at the
  // space, which goes to neither part. An empty line takes at least one character, but a line that
  // already has text gets nothing if no break fits.
  const Case cases[] = {
      {"a space at the cut is dropped", "hello world", 70, false, "hello", "world"},
      {"a hyphen stays at the end of the line", "well-known", 60, false, "well-", "known"},
      {"the last break that fits wins", "a b c d", 55, false, "a b c", "d"},
      {"spaces around the cut are dropped", "x   y", 25, false, "x", "y"},
      {"a word longer than the line is cut at the line's start", "abcdefghij", 35, true, "abc",
       "defghij"},
      {"a word longer than the room moves to the next line", "abcdefghij", 35, false, "",
       "abcdefghij"},
      {"at least one character on an empty line", "abcdefghij", 5, true, "a", "bcdefghij"},
      {"a break byte first in the run is no cut", "-abcdef", 35, false, "", "-abcdef"},
      {"Chinese is cut between characters", "词汇分类", 50, true, "词汇", "分类"},
      {"one Chinese character at least", "词汇分类", 15, true, "词", "汇分类"},
      // 0x81 0x5D is one character whose second byte looks like "]".
      {"a trail byte is never a break", "ab\x81]cd", 45, false, "", "ab\x81]cd"},
      {"a cut never splits a character", "ab\x81]cd", 35, true, "ab", "\x81]cd"},
      {"a run that fits is taken whole", "short", 50, false, "short", ""},
  };
  for (const Case& c : cases) {
    const ExactBuffer run(c.run);
    const RunWidths widths(run, FakeAdvance);
    const RunCut cut = BreakRun(widths, 0, c.room, c.line_empty);
    EXPECT_EQ(run.view().substr(0, cut.piece_end), c.piece) << c.name;
    EXPECT_EQ(run.view().substr(cut.rest_start), c.rest) << c.name;
  }
}

TEST(RunBreaker, CutsFromAnyStartAndMeasuresEachCharacterOnce) {
  int measured = 0;
  const std::string text = "one two three four";
  const RunWidths widths(text, [&](std::string_view c) {
    ++measured;
    return FakeAdvance(c);
  });
  // Each of the 18 single-byte characters is measured exactly once, when RunWidths is built.
  EXPECT_EQ(measured, static_cast<int>(text.size()));
  EXPECT_EQ(widths.Width(4, 7), 30);
  // From offset 4, "two three" takes 90 of the 100 pixels, and the offsets returned still count
  // from the start of the whole text.
  const RunCut cut = BreakRun(widths, 4, 100, false);  // "two three" fits, " four" does not
  EXPECT_EQ(text.substr(4, cut.piece_end - 4), "two three");
  EXPECT_EQ(text.substr(cut.rest_start), "four");
}

}  // namespace
}  // namespace vocabrix
