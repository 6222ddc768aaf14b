// ASCII case folding: only 'A' to 'Z' move, and a GBK text's double-byte characters stay whole
// even where their second byte looks like a letter.
#include "platform/text/AsciiCase.h"

#include <gtest/gtest.h>

namespace vocabrix {
namespace {

TEST(AsciiCase, OnlyTheTwentySixCapitalsFold) {
  const struct {
    char in;
    char folded;
  } cases[] = {
      {'@', '@'},       {'A', 'a'}, {'M', 'm'}, {'Z', 'z'}, {'[', '['},       {'`', '`'},
      {'a', 'a'},       {'z', 'z'}, {'{', '{'}, {'0', '0'}, {'\xC1', '\xC1'},  // Latin-1's capital
                                                                               // A with acute, a
                                                                               // GBK lead byte here
      {'\xE1', '\xE1'},  // and its small letter
      {'\x80', '\x80'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FoldAscii(c.in), c.folded) << static_cast<int>(static_cast<unsigned char>(c.in));
  }
}

TEST(AsciiCase, GbkTextChangesItsSingleByteLettersOnly) {
  const struct {
    const char* name;
    std::string text;
    std::string lower;
    std::string upper;
  } cases[] = {
      {"letters", "Font-Family:Arial", "font-family:arial", "FONT-FAMILY:ARIAL"},
      // \x81\x41 and \x81\x61 are characters whose second byte is 'A' and 'a'.
      {"a trail byte like a letter", "X\x81\x41y\x81\x61", "x\x81\x41y\x81\x61",
       "X\x81\x41Y\x81\x61"},
      {"Chinese between letters", "A词b", "a词b", "A词B"},
      {"a lead byte at the very end", "Q\x81", "q\x81", "Q\x81"},
      {"a lead byte before the last letter", "\x81Z", "\x81Z", "\x81Z"},
      {"empty", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LowerAscii(std::string_view(c.text)), c.lower);
    std::string upper = c.text;
    UpperAscii(upper);
    EXPECT_EQ(upper, c.upper);
  }
}

}  // namespace
}  // namespace vocabrix
