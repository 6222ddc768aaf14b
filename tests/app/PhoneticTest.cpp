/*
 * Checks that PhoneticFromIpa turns UTF-8 IPA text into one byte per symbol and that PhoneticToIpa
 * turns those bytes back. Symbols outside kPhoneticSymbols are mapped through an alias, dropped
 * silently, or dropped and counted in the optional dropped count.
 */
#include "app/Phonetic.h"

#include <gtest/gtest.h>

#include "platform/text/Utf8.h"

namespace vocabrix {
namespace {

// UTF-8 bytes of a u8 literal (plain literals are GBK here).
std::string U8(const char8_t* text) {
  // A char8_t literal cannot build a std::string directly, so the cast reads the same bytes as
  // char.
  return reinterpret_cast<const char*>(text);
}
// Builds the UTF-8 form of one UTF-16 unit, so that each table entry can be compared as a string.
std::string Utf8Of(char16_t c) {
  std::string out;
  AppendUtf8(out, c);
  return out;
}

TEST(Phonetic, MapsIpaToSingleBytesAndBack) {
  const std::string ipa = U8(u8"əˈbændən");
  std::size_t dropped = 0;
  EXPECT_EQ(PhoneticFromIpa(ipa, &dropped), "XPbCndXn");
  EXPECT_EQ(dropped, 0u);
  EXPECT_EQ(PhoneticToIpa("XPbCndXn"), ipa);
  // Every symbol of the table survives the round trip.
  for (const PhoneticSymbol& symbol : kPhoneticSymbols) {
    EXPECT_EQ(PhoneticFromIpa(Utf8Of(symbol.ipa)), std::string(1, symbol.byte));
    EXPECT_EQ(PhoneticToIpa(std::string(1, symbol.byte)), Utf8Of(symbol.ipa));
  }
}

TEST(Phonetic, AliasesDropsAndCounts) {
  struct Case {
    const char* name;
    std::string ipa;
    std::string expected;
    std::size_t dropped;
  };
  // The count separates silent drops from counted ones. The no-break space is dropped without a
  // count. An unknown symbol, an uppercase ASCII letter and a malformed lead byte are each
  // counted, and the '(' after that byte is still kept.
  const Case cases[] = {
      {"cyrillic and greek e", U8(u8"єε"), "EE", 0},
      {"cyrillic schwa", U8(u8"ә"), "X", 0},
      {"caret and backslash", U8(u8"^\\"), "GR", 0},
      {"no-break space dropped silently", U8(u8"a\u00A0b"), "ab", 0},
      {"unknown symbol counted", U8(u8"aʧb"), "ab", 1},
      {"uppercase ascii counted", U8(u8"aB"), "a", 1},
      {"malformed utf-8 counted", "a\xC3(", "a(", 1},
      {"punctuation kept", U8(u8"'ei, -z"), "'ei, -z", 0},
  };
  for (const Case& c : cases) {
    std::size_t dropped = 0;
    EXPECT_EQ(PhoneticFromIpa(c.ipa, &dropped), c.expected) << c.name;
    EXPECT_EQ(dropped, c.dropped) << c.name;
  }
}

}  // namespace
}  // namespace vocabrix
