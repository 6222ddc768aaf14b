// Preparing explanations for the details panel: markers, wrapping, highlighting.
#include "app/WordText.h"

#include <gtest/gtest.h>

namespace vocabrix {
namespace {

// This is the markup that HighlightPosMarks puts around each part-of-speech marker, padding
// included, as the expected strings below build it.
const std::string kRed = "<font color=red><i>";
const std::string kEnd = "</i></font>";

TEST(WordText, NormalizeAndHighlightMarkers) {
  struct Case {
    const char* name;
    std::string stored;
    std::string normalized;
    std::string highlighted;
  };
  // Normalizing replaces the break after a marker with spaces that pad the marker to five bytes,
  // so "n." gains three spaces and "pron." none. A marker with no break after it is neither padded
  // nor highlighted.
  const Case cases[] = {
      {"noun", "n.\nbook", "n.   book", kRed + "n.   " + kEnd + "book"},
      {"pron_before_n", "pron.\nI", "pron.I", kRed + "pron." + kEnd + "I"},
      {"adv_before_v", "adv.\nquickly", "adv. quickly", kRed + "adv. " + kEnd + "quickly"},
      {"int", "int.\nhello", "int. hello", kRed + "int. " + kEnd + "hello"},
      {"two_markers", "vt.\n放弃\nn.\n放任", "vt.  放弃\nn.   放任",
       kRed + "vt.  " + kEnd + "放弃\n" + kRed + "n.   " + kEnd + "放任"},
      {"marker_without_break", "n. book", "n. book", "n. book"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = c.stored;
    NormalizePosMarks(text);
    EXPECT_EQ(text, c.normalized);
    HighlightPosMarks(text);
    EXPECT_EQ(text, c.highlighted);
  }
}

TEST(WordText, WrapCountsBytesAndKeepsCharactersWhole) {
  const std::string chinese = "汉";  // two bytes in GBK
  std::string run;
  for (int i = 0; i < 40; ++i) run += chinese;
  std::string line32;
  for (int i = 0; i < 32; ++i) line32 += chinese;
  struct Case {
    const char* name;
    std::string text;
    std::string wrapped;
  };
  // WrapExplanation inserts a break once a line holds 63 bytes, unless a stored break comes next.
  // A two-byte GBK character is never split, so a line may reach 64 bytes.
  const Case cases[] = {
      {"62_bytes_unchanged", std::string(62, 'a'), std::string(62, 'a')},
      {"63_bytes_break_at_end", std::string(63, 'a'), std::string(63, 'a') + "\n"},
      {"64_bytes", std::string(64, 'a'), std::string(63, 'a') + "\n" + "a"},
      // 31 characters make 62 bytes; the 32nd reaches 64 before the count is checked.
      {"chinese_lines_of_64_bytes", run, line32 + "\n" + run.substr(64)},
      // The stored break starts the next line and counts as its first byte.
      {"break_resets_count", std::string(10, 'a') + "\n" + std::string(70, 'b'),
       std::string(10, 'a') + "\n" + std::string(62, 'b') + "\n" + std::string(8, 'b')},
      {"no_break_before_a_break", std::string(63, 'a') + "\nb", std::string(63, 'a') + "\nb"},
      {"lead_byte_last", std::string(62, 'a') + "\xBA", std::string(62, 'a') + "\xBA\n"},
      {"lead_byte_at_62", std::string(62, 'a') + chinese + "b",
       std::string(62, 'a') + chinese + "\nb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WrapExplanation(c.text), c.wrapped);
  }
}

TEST(WordText, PrepareRunsStepsInOrder) {
  // Wrapping happens before highlighting, so the markup does not count towards the line.
  std::string stored = "n.\\n" + std::string(60, 'x') + "\\nv.\\ngo";
  std::string expected =
      kRed + "n.   " + kEnd + std::string(58, 'x') + "\n" + "xx\n" + kRed + "v.   " + kEnd + "go";
  EXPECT_EQ(PrepareExplanation(stored), expected);
  // On one line, each stored break becomes a single space, and the markers are neither padded nor
  // marked up.
  EXPECT_EQ(ExplanationOnOneLine("n.\\n书\\nv.\\n预订"), "n. 书 v. 预订");
}

}  // namespace
}  // namespace vocabrix
