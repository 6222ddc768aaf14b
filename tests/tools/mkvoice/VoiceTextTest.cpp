/*
 * Checks three text helpers with fixed inputs and outputs. SpokenForm spells out abbreviations and
 * letter groups, SchemeString quotes a text as a Scheme string literal, and CacheStem turns a text
 * into a file name stem.
 */
#include "VoiceText.h"

#include <gtest/gtest.h>

namespace vocabrix::mkvoice {
namespace {

TEST(VoiceText, AbbreviationsAreSpelledOut) {
  struct Case {
    const char* word;
    const char* spoken;
  };
  const Case cases[] = {
      {"abandon", "abandon"},
      {"don't", "don't"},
      {"e.g.", "for example"},
      {"c/o", "care of"},
      {"Sept.", "September"},
      {"a.m.", "A M"},
      {"B.C.", "B C"},
      {"P.M.", "P M"},
      {"etc.", "etc"},
      {"and/or", "and or"},
      {"well-known", "well-known"},
  };
  for (const Case& c : cases) EXPECT_EQ(SpokenForm(c.word), c.spoken) << c.word;
}

TEST(VoiceText, SchemeStringsQuoteQuotesAndBackslashes) {
  EXPECT_EQ(SchemeString("it's"), "\"it's\"");
  // Each double quote and backslash gets a preceding backslash, and the whole text is wrapped in
  // double quotes; a single quote passes unchanged.
  EXPECT_EQ(SchemeString("a\"b\\c"), "\"a\\\"b\\\\c\"");
  EXPECT_EQ(SchemeString(""), "\"\"");
}

TEST(VoiceText, CacheStemsAreSafeAndDistinct) {
  EXPECT_EQ(CacheStem("abandon"), "abandon");
  EXPECT_EQ(CacheStem("well-known"), "well-known");
  // Other bytes become '_' plus two lowercase hex digits: 'I' is 0x49 and the apostrophe is 0x27.
  EXPECT_EQ(CacheStem("I'd"), "_49_27d");
  // Dots and slashes are encoded, so a stem holds no path separator or "..".
  EXPECT_EQ(CacheStem("../x"), "_2e_2e_2fx");
  EXPECT_NE(CacheStem("A M"), CacheStem("a m"));
  // '_' must itself be encoded, or "_41" would yield the same stem as "A".
  EXPECT_NE(CacheStem("_41"), CacheStem("A"));
}

}  // namespace
}  // namespace vocabrix::mkvoice
