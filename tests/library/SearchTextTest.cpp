// The search's folding of the typed text, on GBK bytes: full-width ASCII, blanks at the ends and
// capitals, never a byte of a double-byte character.
#include "library/SearchText.h"

#include <gtest/gtest.h>

#include "platform/text/Gbk.h"

namespace vocabrix {
namespace {

TEST(SearchText, FoldsWidthBlanksAndCaseCharacterByCharacter) {
  const struct {
    const char* name;
    const char* text;
    const char* normalized;
    const char* folded;
  } cases[] = {
      {"capitals", "ABANDON", "ABANDON", "abandon"},
      {"blanks at the ends", " \tAbandon \r\n", "Abandon", "abandon"},
      {"blanks inside stay", "give  UP", "give  UP", "give  up"},
      {"full-width letters", "ａｂａｎｄｏｎ", "abandon", "abandon"},
      {"full-width capitals", "ＡＢＡＮＤＯＮ", "ABANDON", "abandon"},
      {"full-width digits and marks", "ｄｏｎ＇ｔ１２３！～＄", "don't123!~$", "don't123!~$"},
      {"ideographic spaces", "　abandon　", "abandon", "abandon"},
      {"yen and macron are no ASCII", "￥￣", "￥￣", "￥￣"},
      {"Chinese stays", " 放弃 ", "放弃", "放弃"},
      // 丂 is 81 40, 丄 81 41 ('A'), 丟 81 5A ('Z'): second bytes in A-Z are no capitals.
      {"second bytes are no letters",
       "\x81\x41\x81\x5A"
       "A",
       "\x81\x41\x81\x5A"
       "A",
       "\x81\x41\x81\x5A"
       "a"},
      {"a lead byte takes the byte after it", "x\xA3 ", "x\xA3 ", "x\xA3 "},
      {"a lone lead byte at the end", "AB\xA3", "AB\xA3", "ab\xA3"},
      {"a full-width letter after Chinese", "放ａ", "放a", "放a"},
      {"blanks alone", " 　 ", "", ""},
      {"empty", "", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NormalizeSearchText(c.text), c.normalized) << c.name;
    EXPECT_EQ(FoldSearchText(c.text), c.folded) << c.name;
  }
}

TEST(SearchText, EveryFullWidthAsciiCharacterIsItsAsciiCharacter) {
  // U+FF01 to U+FF5E are the full-width forms of ASCII 0x21 to 0x7E.
  for (unsigned wide = 0xFF01; wide <= 0xFF5E; ++wide) {
    char utf8[4] = {static_cast<char>(0xE0 | (wide >> 12)),
                    static_cast<char>(0x80 | ((wide >> 6) & 0x3F)),
                    static_cast<char>(0x80 | (wide & 0x3F)), 0};
    const std::string gbk = Utf8ToGbk(utf8);
    ASSERT_EQ(gbk.size(), 2u) << std::hex << wide;
    EXPECT_EQ(NormalizeSearchText(gbk), std::string(1, static_cast<char>(wide - 0xFF00 + 0x20)))
        << std::hex << wide;
  }
}

}  // namespace
}  // namespace vocabrix
