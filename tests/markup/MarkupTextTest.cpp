/*
 * Checks the markup front end in stages. PrepareText turns line breaks and tabs into tags, and
 * NextToken cuts the prepared bytes into runs and tag contents. SplitTagName and NextAttribute
 * take a tag apart, and LookupTag and FindTag find tags by name. The helpers Tokens and Attributes
 * flatten a stage's output into one string, so each case can state its expected result directly.
 */
#include "markup/MarkupText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExactBuffer.h"
#include "markup/TagTable.h"

namespace vocabrix {
namespace {

using test::ExactBuffer;

// The tokens of a prepared text: runs in double quotes, tags in angle brackets.
std::string Tokens(std::string_view raw, bool newline_mode = true) {
  // The text is prepared first, so line feeds and tabs reach NextToken already as br and t tags,
  // or are dropped when newline_mode is false.
  const std::string prepared = PrepareText(ExactBuffer(raw), newline_mode);
  const ExactBuffer text(prepared);
  std::string out;
  std::size_t pos = 0;
  while (pos < text.view().size()) {
    // NextToken moves pos past what it returns. When a token has both parts, its run is printed
    // before its tag.
    const MarkupToken token = NextToken(text, pos);
    if (!token.run.empty()) out += "\"" + std::string(token.run) + "\"";
    if (!token.tag.empty()) out += "<" + std::string(token.tag) + ">";
  }
  return out;
}

// In the expected strings, quotes mark a run and angle brackets a tag. For example, "a<<b" gives
// the run "a<" and then the run "b", because a doubled < stands for one literal.
TEST(MarkupTokens, TextIsCutIntoRunsAndTags) {
  struct Case {
    const char* name;
    std::string_view markup;
    std::string_view expected;
  };
  const Case cases[] = {
      {"plain text", "plain text", "\"plain text\""},
      {"tags between runs", "a<b>c</b>", "\"a\"<b>\"c\"</b>"},
      {"attributes stay in the tag", "<font color=red size=3>x", "<font color=red size=3>\"x\""},
      {"doubled < is one literal", "a<<b", "\"a<\"\"b\""},
      {"lt entity escapes a tag", "&lt;b&gt;", "\"<\"\"b>\""},
      {"entities decoded twice", "&amp;lt;b&amp;gt;", "\"<\"\"b>\""},
      {"escaped amp decoded once", "&amp;amp;", "\"&amp;\""},
      {"lt entity and amp escape", "&lt;&amp;lt;", "\"<\"\"<\""},
      {"< without > is dropped", "1 < 2", "\"1 \"\" 2\""},
      {"bytes up to a later > form a tag", "1 < 2 > 0", "\"1 \"< 2 >\" 0\""},
      {"empty tag shows the >", "<>", "\">\""},
      {"lone < at the end is shown", "a<", "\"a<\""},
      {"lone < alone", "<", "\"<\""},
      {"tag contents may hold <", "a<b<c>d", "\"a\"<b<c>\"d\""},
      {"unknown entity stays", "&foo; &amp", "\"&foo; &amp\""},
      {"single-byte entities", "&copy;&euro;&nbsp;&quot;", "\"\xA9\x88 \"\""},
      {"crlf is one break", "a\r\nb", "\"a\"<br>\"b\""},
      {"tab is a tab tag", "a\tb", "\"a\"<t>\"b\""},
      {"gbk text around a tag", "词<b>库", "\"词\"<b>\"库\""},
  };
  for (const Case& c : cases) EXPECT_EQ(Tokens(c.markup), c.expected) << c.name;
}

TEST(MarkupTokens, NewlineModeOffDropsLineFeedsAndTabs) {
  EXPECT_EQ(Tokens("a\r\nb", false), "\"ab\"");
  EXPECT_EQ(Tokens("a\tb\n", false), "\"ab\"");
  EXPECT_EQ(PrepareText("a\r\n\tb", true), "a<br><t>b");
}

// The lone < stays in the run and pos stops at 3, the size. A further call returns an empty token
// and leaves pos there, which lets a loop on pos < size end.
TEST(MarkupTokens, PositionNeverPassesTheEnd) {
  const ExactBuffer text("ab<");
  std::size_t pos = 0;
  EXPECT_EQ(NextToken(text, pos).run, "ab<");
  EXPECT_EQ(pos, 3u);
  const MarkupToken last = NextToken(text, pos);
  EXPECT_TRUE(last.run.empty() && last.tag.empty());
  EXPECT_EQ(pos, 3u);
}

// A leading / sets end and is left out of the name. The name stops at the first space or =, and
// spaces after it are skipped. An = right after the name stays in the attributes, so "br=3" gives
// "=3" while "br 3" gives "3".
TEST(MarkupTags, NameAndAttributesSplitAtSpaceOrEquals) {
  struct Case {
    const char* name;
    std::string_view contents;
    std::string_view tag;
    std::string_view attributes;
    bool end;
  };
  const Case cases[] = {
      {"bare name", "b", "b", "", false},
      {"end tag", "/font", "font", "", true},
      {"attributes after spaces", "font   color=red", "font", "color=red", false},
      {"count after equals", "br=3", "br", "=3", false},
      {"count after space", "br 3", "br", "3", false},
      {"empty name", " 2 ", "", "2 ", false},
      {"only spaces after name", "hr   ", "hr", "", false},
  };
  for (const Case& c : cases) {
    const ExactBuffer contents(c.contents);
    const TagParts parts = SplitTagName(contents);
    EXPECT_EQ(parts.name, c.tag) << c.name;
    EXPECT_EQ(parts.attributes, c.attributes) << c.name;
    EXPECT_EQ(parts.end, c.end) << c.name;
  }
}

// Lookup is exact and case-sensitive. Several tags carry a style_key other than their name, such
// as middle with vcenter.
TEST(MarkupTags, TableIsExactAndCaseSensitive) {
  ASSERT_NE(LookupTag("b"), nullptr);
  EXPECT_EQ(LookupTag("b")->kind, TagKind::Bold);
  EXPECT_EQ(LookupTag("b")->style_key, "bold");
  EXPECT_EQ(LookupTag("B"), nullptr);
  EXPECT_EQ(LookupTag("middle")->style_key, "vcenter");
  EXPECT_EQ(LookupTag("em")->kind, TagKind::Italic);
  EXPECT_EQ(LookupTag("strike")->style_key, "strikeout");
  EXPECT_EQ(LookupTag("h3")->style_key, "h3");
  EXPECT_EQ(LookupTag("a")->kind, TagKind::Link);
  EXPECT_TRUE(LookupTag("br")->style_key.empty());
  EXPECT_EQ(LookupTag("ilst")->kind, TagKind::ImageStrip);
  for (std::string_view absent : {"table", "tr", "td", "p", "", "bb", "/b"}) {
    EXPECT_EQ(LookupTag(absent), nullptr) << absent;
  }
}

// Attributes as name=value pairs separated by "|".
std::string Attributes(std::string_view text) {
  // After NextAttribute returns nothing, pos must have reached the end, so every case has to be
  // consumed fully, junk included.
  const ExactBuffer buffer(text);
  std::string out;
  std::size_t pos = 0;
  while (auto attribute = NextAttribute(buffer, pos)) {
    if (!out.empty()) out += "|";
    out += std::string(attribute->name) + "=" + std::string(attribute->value);
  }
  EXPECT_EQ(pos, text.size());
  return out;
}

// In "a='it''s'" the quoted value ends at the second quote. The leftover quote is skipped as junk,
// and s' is read as a name with no value.
TEST(MarkupAttributes, NamesAndValuesAreRead) {
  struct Case {
    const char* name;
    std::string_view text;
    std::string_view expected;
  };
  const Case cases[] = {
      {"two plain values", "face=Arial size=3", "face=Arial|size=3"},
      {"quoted values keep spaces", "href=\"a b.htm\" msg='x y'", "href=a b.htm|msg=x y"},
      {"spaces around equals", "color =  = #ff0000", "color=#ff0000"},
      {"name without value", "border nowrap", "border=|nowrap="},
      {"value ends at a space", "width=50% height=2", "width=50%|height=2"},
      {"unterminated quote runs to the end", "msg=\"3", "msg=3"},
      {"equals at the end", "size=", "size="},
      {"no quote escapes", "a='it''s'", "a=it|s'="},
      {"leading junk skipped", "=3", "3="},
      {"nothing readable", " = ; ", ""},
      {"names may start with a dot", ".5=x", ".5=x"},
  };
  for (const Case& c : cases) EXPECT_EQ(Attributes(c.text), c.expected) << c.name;
}

// FindTag returns the offset of the < opening a tag whose contents start with the given text, so
// "tr" also matches "<track>". A doubled < is skipped as an escape. A start past the end, or a <
// with too few bytes after it, gives npos.
TEST(MarkupFindTag, FindsPrefixesAndSkipsEscapes) {
  const ExactBuffer table("<table><tr a=1><td>x</td></tr></table>");
  // In this table <tr sits at 7, </tr> at 25 and </table> at 30. Searching from 8 finds no other
  // <tr, because </tr> begins with a slash.
  EXPECT_EQ(FindTag(table, 0, "tr"), 7u);
  EXPECT_EQ(FindTag(table, 8, "tr"), std::string_view::npos);
  EXPECT_EQ(FindTag(table, 0, "/tr"), 25u);
  EXPECT_EQ(FindTag(table, 0, "/table"), 30u);
  EXPECT_EQ(FindTag(ExactBuffer("<track>"), 0, "tr"), 0u);  // a prefix match
  EXPECT_EQ(FindTag(ExactBuffer("a<<tr>"), 0, "tr"), std::string_view::npos);
  EXPECT_EQ(FindTag(ExactBuffer("<<tr><tr>"), 0, "tr"), 5u);
  EXPECT_EQ(FindTag(ExactBuffer("x<"), 0, "tr"), std::string_view::npos);
  EXPECT_EQ(FindTag(ExactBuffer("<t"), 0, "tr"), std::string_view::npos);
  EXPECT_EQ(FindTag(ExactBuffer("<tr>"), 9, "tr"), std::string_view::npos);
}

}  // namespace
}  // namespace vocabrix
