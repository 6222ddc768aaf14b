/*
 * Checks StyleSheet, which holds selector rules read from a sheet text, and the ASCII case
 * helpers. A sheet starts with seventeen default rules. SetStyleSheet replaces them all with the
 * rules of a new text, or brings back the defaults when given nullopt. SetStyleRule changes a
 * single rule.
 */
#include "markup/StyleSheet.h"

#include <gtest/gtest.h>

#include "ExactBuffer.h"
#include "markup/TextTransform.h"
#include "platform/text/AsciiCase.h"

namespace vocabrix {
namespace {

using test::ExactBuffer;

TEST(StyleSheet, DefaultSheetHasItsSeventeenRules) {
  StyleSheet sheet;
  EXPECT_EQ(sheet.size(), 17u);
  EXPECT_EQ(sheet.text(), StyleSheet::DefaultText());
  EXPECT_EQ(sheet.FindStyleRule("body"), "font-size: 10pt; color:black; font-family:Verdana");
  EXPECT_EQ(sheet.FindStyleRule("pre"),
            "font-size: 9pt; font-family:\"Courier\"; background-color:#fbedbb");
  EXPECT_EQ(sheet.FindStyleRule("a:hover"), "text-decoration:none; color:blue");
  EXPECT_EQ(sheet.FindStyleRule(".cpp-comment"), "color:green; font-style:italic");
  EXPECT_EQ(sheet.FindStyleRule("p"),
            "font-size: 10pt; color:black; font-family:Verdana; font-weight:bold");
  EXPECT_FALSE(sheet.FindStyleRule("table"));
}

// Each case starts from a fresh sheet. Selectors are lowered both when read and when looked up,
// and a later rule for the same selector replaces the earlier one. Junk before a selector, #
// included, is skipped, yet text() must return the sheet exactly as given.
TEST(StyleSheet, RulesAreReadInOrderAndSelectorsLowered) {
  struct Case {
    const char* name;
    std::string_view sheet;
    std::string_view selector;
    std::optional<std::string_view> declarations;
  };
  const Case cases[] = {
      {"space before brace", "td {color:red}", "td", "color:red"},
      {"no space before brace", "td{color:red}", "td", "color:red"},
      {"two words: first is the selector", "h1 td {color:red}", "h1", "color:red"},
      {"capital selector found lowered", ".CPP-Comment {color:red}", ".cpp-comment", "color:red"},
      {"lookup is lowered too", ".x {color:red}", ".X", "color:red"},
      {"later rule replaces earlier", "b{x:1}\nb {x:2}", "b", "x:2"},
      {"empty braces add nothing", "b {}", "b", std::nullopt},
      {"missing close brace stops", "b {color:red", "b", std::nullopt},
      {"missing open brace stops", "b color:red}", "b", std::nullopt},
      {"junk before selector skipped", "  ;; #b {x:1}", "b", "x:1"},
      {"selector with a colon", "a:link {color:red}", "a:link", "color:red"},
  };
  for (const Case& c : cases) {
    StyleSheet sheet;
    sheet.SetStyleSheet(ExactBuffer(c.sheet).view());
    EXPECT_EQ(sheet.FindStyleRule(c.selector), c.declarations) << c.name;
    EXPECT_EQ(sheet.text(), c.sheet) << c.name;
  }
}

TEST(StyleSheet, SetStyleSheetReplacesEveryRule) {
  StyleSheet sheet;
  sheet.SetStyleSheet(std::string_view("td {color:red}"));
  EXPECT_EQ(sheet.size(), 1u);
  EXPECT_FALSE(sheet.FindStyleRule("body"));
  sheet.SetStyleSheet(std::nullopt);
  EXPECT_EQ(sheet.size(), 17u);
  // The selector is lowered, so this call replaces the default body rule and the count stays 17.
  sheet.SetStyleRule("BODY", "color:red");
  EXPECT_EQ(sheet.FindStyleRule("body"), "color:red");
  EXPECT_EQ(sheet.size(), 17u);
}

// Only ASCII letters change, and never a byte inside a double-byte character. Capitalize raises
// the first letter of each word and lowers the rest of it. A word that starts with a double-byte
// character or a non-letter is left as it is.
TEST(TextTransform, CaseChangesTouchOnlyAsciiLetters) {
  // "\x81\x61" is one double-byte character whose second byte is the letter a.
  const std::string_view mixed = "ab \x81\x61 Cd";
  EXPECT_EQ(TransformText(mixed, TextTransform::None), mixed);
  EXPECT_EQ(TransformText(mixed, TextTransform::Upper), "AB \x81\x61 CD");
  EXPECT_EQ(TransformText("AB \x81\x41 cD", TextTransform::Lower), "ab \x81\x41 cd");
  EXPECT_EQ(TransformText("hELLO wORLD  x", TextTransform::Capitalize), "Hello World  X");
  EXPECT_EQ(TransformText("词a 词b", TextTransform::Capitalize), "词a 词b");
  EXPECT_EQ(TransformText("-word", TextTransform::Capitalize), "-word");
  EXPECT_EQ(LowerAscii(std::string_view("FONT-FAMILY:Arial")), "font-family:arial");
}

}  // namespace
}  // namespace vocabrix
