#include "app/Phonetic.h"

#include <gtest/gtest.h>

namespace vocabrix {
namespace {

TEST(Phonetic, MapsIpaToSingleBytesAndBack) {
  const QString ipa = QStringLiteral(u"əˈbændən");
  std::size_t dropped = 0;
  EXPECT_EQ(PhoneticFromIpa(ipa, &dropped), "XPbCndXn");
  EXPECT_EQ(dropped, 0u);
  EXPECT_EQ(PhoneticToIpa("XPbCndXn"), ipa);
  // Every symbol of the table survives the round trip.
  for (const PhoneticSymbol& symbol : kPhoneticSymbols) {
    EXPECT_EQ(PhoneticFromIpa(QString(QChar(symbol.ipa))), std::string(1, symbol.byte));
    EXPECT_EQ(PhoneticToIpa(std::string(1, symbol.byte)), QString(QChar(symbol.ipa)));
  }
}

TEST(Phonetic, AliasesDropsAndCounts) {
  struct Case {
    const char* name;
    QString ipa;
    std::string expected;
    std::size_t dropped;
  };
  const Case cases[] = {
      {"cyrillic and greek e", QStringLiteral(u"єε"), "EE", 0},
      {"cyrillic schwa", QStringLiteral(u"ә"), "X", 0},
      {"caret and backslash", QStringLiteral(u"^\\"), "GR", 0},
      {"no-break space dropped silently", QStringLiteral(u"a\u00A0b"), "ab", 0},
      {"unknown symbol counted", QStringLiteral(u"aʧb"), "ab", 1},
      {"uppercase ascii counted", QStringLiteral(u"aB"), "a", 1},
      {"punctuation kept", QStringLiteral(u"'ei, -z"), "'ei, -z", 0},
  };
  for (const Case& c : cases) {
    std::size_t dropped = 0;
    EXPECT_EQ(PhoneticFromIpa(c.ipa, &dropped), c.expected) << c.name;
    EXPECT_EQ(dropped, c.dropped) << c.name;
  }
}

}  // namespace
}  // namespace vocabrix
