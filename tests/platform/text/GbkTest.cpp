#include "platform/text/Gbk.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vocabrix {
namespace {

TEST(GbkLiterals, NarrowLiteralsAreGbkBytes) {
  // The program's literals are compiled to the code page of its data.
  EXPECT_EQ(std::string("词库"), std::string("\xB4\xCA\xBF\xE2"));
  EXPECT_EQ(std::strlen("全部分类"), 8u);
}

TEST(GbkConversion, RoundTripsChineseAndAscii) {
  EXPECT_EQ(GbkToUtf8("\xB4\xCA\xBF\xE2"), "\xE8\xAF\x8D\xE5\xBA\x93");
  EXPECT_EQ(Utf8ToGbk("\xE8\xAF\x8D\xE5\xBA\x93"), "\xB4\xCA\xBF\xE2");

  // Texts far longer than one conversion step, with a bad byte in the middle and a character
  // cut off at the end: nothing lost at a step's edge.
  std::string gbk;
  std::string utf8;
  for (int i = 0; i < 3000; ++i) {
    gbk += i == 1500 ? "\xFF" : "\xB4\xCA";
    utf8 += i == 1500 ? "\xEF\xBF\xBD" : "\xE8\xAF\x8D";
  }
  EXPECT_EQ(GbkToUtf8(gbk + "\xB4"), utf8 + "\xEF\xBF\xBD");
  EXPECT_EQ(Utf8ToGbk(GbkToUtf8(gbk)), gbk.replace(3000, 1, ""));
}

TEST(GbkConversion, BadInputNeverFails) {
  // A lone lead byte at the end, and a lead byte before an invalid trail byte.
  EXPECT_EQ(GbkToUtf8("ab\xB4"), "ab\xEF\xBF\xBD");
  EXPECT_EQ(GbkToUtf8("\xFF"
                      "x"),
            "\xEF\xBF\xBDx");
  // Invalid UTF-8 is dropped too.
  EXPECT_EQ(Utf8ToGbk("a\xC3(b"), "a(b");
  EXPECT_EQ(GbkToUtf8(""), "");
}

TEST(GbkConversion, DroppedCharactersAreCounted) {
  std::size_t dropped = 1;  // added to, not reset
  // An emoji and a private-use character GBK lacks, between characters it has.
  EXPECT_EQ(Utf8ToGbk("a\xF0\x9F\x98\x80\xE8\xAF\x8D\xEE\x9E\xAB"
                      "b",
                      &dropped),
            "a\xB4\xCA"
            "b");
  EXPECT_EQ(dropped, 3u);
  EXPECT_EQ(Utf8ToGbk("plain", &dropped), "plain");
  EXPECT_EQ(dropped, 3u);
}

TEST(GbkCuts, CutAtCharBoundaryNeverSplitsACharacter) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t max;
    std::string expected;
  };
  const Case cases[] = {
      {"short text unchanged", "abc", 5, "abc"},
      {"ascii cut", "abcdef", 3, "abc"},
      {"cut inside a character", "a词库", 4, "a词"},
      {"cut after a character", "a词库", 3, "a词"},
      {"cut before first character", "词库", 1, ""},
      {"second byte looks like ascii", "\x81\x40z", 1, ""},
      {"zero", "abc", 0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CutAtCharBoundary(c.text, c.max), c.expected) << c.name;
  }
}

TEST(GbkCuts, FieldsAreCutAtTheByteCountAndTerminated) {
  char field[4];
  std::memset(field, 'x', sizeof field);
  CopyToField(field, "abcdef");
  EXPECT_EQ(std::string(field), "abc");
  CopyToField(field, "a");
  EXPECT_EQ(std::string(field, 4), std::string("a\0\0\0", 4));
  char full[3] = {'a', 'b', 'c'};  // no terminator: reading stops at the field's end
  EXPECT_EQ(FieldText(full), "abc");
}

}  // namespace
}  // namespace vocabrix
