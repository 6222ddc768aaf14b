/*
 * Checks how MarkupRenderer turns tags into its current style record, and how that record becomes
 * a selected font and colours in a device context. The Apply helper drives the renderer as the
 * layout does: PrepareText first, then NextToken, SplitTagName and LookupTag, and ApplyTagStyle
 * for each known tag. Start and end tags push and pop the style records that style_depth counts.
 * The font tests open a DeviceScope around a memory context. Inside it, SelectStyleFont selects
 * the record's font and colours. Leaving the scope puts back the context's own font, background
 * mode and text colour, and empties the style stack.
 */
#include "markup/MarkupRenderer.h"

#include <gtest/gtest.h>

#include <cstring>

#include "ExactBuffer.h"
#include "markup/MarkupText.h"

namespace vocabrix {
namespace {

using test::ExactBuffer;

// Runs the formatting tags of `markup` through the renderer, as the layout does.
void Apply(MarkupRenderer& renderer, std::string_view markup) {
  // Tokens are read from the prepared copy, not from the raw markup, so whatever PrepareText
  // changes is what the tag handling sees.
  const std::string prepared = renderer.PrepareText(ExactBuffer(markup));
  const ExactBuffer text(prepared);
  std::size_t pos = 0;
  while (pos < text.view().size()) {
    // The loop never moves pos itself, so it ends only because NextToken advances pos on every
    // call, text tokens included.
    const MarkupToken token = NextToken(text, pos);
    if (token.tag.empty()) continue;
    const TagParts parts = SplitTagName(token.tag);
    // Names that LookupTag does not know are skipped and leave the style and the stack untouched.
    if (const TagInfo* tag = LookupTag(parts.name)) {
      renderer.ApplyTagStyle(*tag, parts.end, parts.attributes);
    }
  }
}

// The weight starts at 400. One b gives 800, and a second b gives 900, not 1600. Two end tags
// bring back 400 and an empty stack, so each b pushed its own record.
TEST(MarkupTagStyles, BoldDoublesTheWeightUpTo900) {
  MarkupRenderer renderer;
  Apply(renderer, "<b>");
  EXPECT_EQ(renderer.style().font_weight, 800);
  Apply(renderer, "<b>");
  EXPECT_EQ(renderer.style().font_weight, 900);
  Apply(renderer, "</b></b>");
  EXPECT_EQ(renderer.style().font_weight, 400);
  EXPECT_EQ(renderer.style_depth(), 0u);
}

// Regression: doubling a huge weight read with atoi overflowed the int.
TEST(MarkupTagStyles, BoldOnAHugeWeightStaysInRange) {
  MarkupRenderer renderer;
  // Doubling 2000000000 would pass the int range, so the result must land on the 900 cap. The
  // negative case only checks that the weight is not pushed above zero.
  Apply(renderer, "<font weight=2000000000><b>");
  EXPECT_EQ(renderer.style().font_weight, 900);
  Apply(renderer, "<font weight=-2000000000><b>");
  EXPECT_LE(renderer.style().font_weight, 0);
}

TEST(MarkupTagStyles, OverlappingTagsLeaveTheUnmatchedRecordSaved) {
  MarkupRenderer renderer;
  Apply(renderer, "<b><i></b>");
  EXPECT_TRUE(renderer.style().italic);  // the end of b does not match and is ignored
  Apply(renderer, "</i>");
  EXPECT_FALSE(renderer.style().italic);
  EXPECT_EQ(renderer.style().font_weight, 800);  // still bold
  EXPECT_EQ(renderer.style_depth(), 1u);
  // After </i> the one record left is b's. Neither a font end tag nor the upper-case </B> closes
  // it; only the lower-case </b> does.
  Apply(renderer, "</font></B>");  // neither matches
  EXPECT_EQ(renderer.style_depth(), 1u);
  Apply(renderer, "</b>");
  EXPECT_EQ(renderer.style().font_weight, 400);
}

TEST(MarkupTagStyles, FlagsToggleAndAlignmentsSet) {
  MarkupRenderer renderer;
  Apply(renderer, "<i><em><u><s><center><middle>");
  EXPECT_FALSE(renderer.style().italic);  // nested italics switch it off again
  EXPECT_TRUE(renderer.style().underline);
  EXPECT_TRUE(renderer.style().strikeout);
  EXPECT_EQ(renderer.style().h_align, HAlign::Center);
  EXPECT_EQ(renderer.style().v_align, VAlign::Middle);
  Apply(renderer, "</vcenter>");  // "middle" saves under the key of "vcenter"
  EXPECT_EQ(renderer.style().v_align, VAlign::Baseline);
  // Alignment tags replace the current alignment directly, so justify and top win over center and
  // middle without any end tag between them.
  Apply(renderer, "<justify><top>");
  EXPECT_EQ(renderer.style().h_align, HAlign::Justify);
  EXPECT_EQ(renderer.style().v_align, VAlign::Top);
}

TEST(MarkupTagStyles, FontTagAttributes) {
  struct Case {
    const char* name;
    std::string_view markup;
    COLORREF color;
    int height;
  };
  // A 0x value is a COLORREF with red in the low byte, so 0x0000FF is red, while a # value reads
  // as red, green, blue. Without a size the height stays at 16. 10pt becomes 13 pixels, since 10 ×
  // 96 / 72 = 13.3 is cut down.
  const Case cases[] = {
      {"0x colour is a colorref: red", "<font color=0x0000FF>", RGB(255, 0, 0), 16},
      {"hash colour: blue", "<font color=#0000FF>", RGB(0, 0, 255), 16},
      {"short hash keeps the colour", "<font color=#00F>", 0, 16},
      {"size step", "<font size=3>", 0, 12},
      {"size above the steps", "<font size=14>", 0, 14},
      {"size in points", "<font size=10pt>", 0, 13},
      {"negative size step", "<font size=-2>", 0, 10},
  };
  for (const Case& c : cases) {
    MarkupRenderer renderer;
    Apply(renderer, c.markup);
    EXPECT_EQ(renderer.style().text_color, c.color) << c.name;
    EXPECT_EQ(renderer.style().font_height, c.height) << c.name;
  }
  MarkupRenderer renderer;
  // Attribute values keep their case and quotes are removed. In the style value, +io turns on
  // italic and overline. weight=bold gives 700, and bkgnd makes the background opaque and yellow.
  Apply(renderer, "<font face='Courier New' style=\"-b+io\" weight=bold bkgnd=yellow>");
  const StyleRecord& s = renderer.style();
  EXPECT_EQ(s.face_name, "Courier New");  // attributes are not lowered
  EXPECT_EQ(s.font_weight, 700);
  EXPECT_TRUE(s.italic && s.overline);
  EXPECT_EQ(s.bk_mode, OPAQUE);
  EXPECT_EQ(s.bk_color, RGB(255, 255, 0));
  Apply(renderer, "</font>");
  EXPECT_EQ(renderer.style().face_name, "Verdana");
}

TEST(MarkupTagStyles, StyledBlocksAndSpansApplyRules) {
  MarkupRenderer renderer;
  Apply(renderer, "<h1>");
  EXPECT_EQ(renderer.style().font_height, 18);  // 14pt at 96 pixels per inch
  EXPECT_EQ(renderer.style().font_weight, 700);
  Apply(renderer, "</h1><sup>");
  // sup both shrinks the text to 10 pixels and moves it to the top of the line.
  EXPECT_EQ(renderer.style().font_height, 10);
  EXPECT_EQ(renderer.style().v_align, VAlign::Top);

  // Class selectors match regardless of case, so .A matches class=a. Each class attribute applies
  // its rule in the order written, so blue from .b replaces red while 20px from .A stays. The
  // empty class= adds nothing.
  renderer.SetStyleSheet(std::string_view(".A {color:red; font-size:20px} .b {color:blue}"));
  Apply(renderer, "</sup><span class=a class=\"b\" class=>");
  EXPECT_EQ(renderer.style().text_color, RGB(0, 0, 255));  // both rules, in order
  EXPECT_EQ(renderer.style().font_height, 20);
  Apply(renderer, "</span>");
  EXPECT_EQ(renderer.style_depth(), 0u);
}

TEST(MarkupTagStyles, LinksAreCountedAndTakeTheirRule) {
  MarkupRenderer renderer;
  renderer.SetStyleRule("a:link", "color:green");
  renderer.SetStyleRule("a:hover", "color:red; text-decoration:underline");
  // Link 1 is marked hovered before any link is read. Links are numbered from 0, so the first
  // takes the a:link green (0, 128, 0), and the second, numbered 1, takes the a:hover red and
  // underline.
  renderer.set_hovered_link(1);
  Apply(renderer, "<a href=\"x.htm\" msg=7>");
  EXPECT_EQ(renderer.link_counter(), 0);
  EXPECT_EQ(renderer.style().link_kind, LinkKind::Message);  // the last one written wins
  EXPECT_EQ(renderer.style().link_target, "7");
  EXPECT_EQ(renderer.style().text_color, RGB(0, 128, 0));
  Apply(renderer, "</a><a href=doc.htm>");
  EXPECT_EQ(renderer.link_counter(), 1);
  EXPECT_EQ(renderer.style().link_kind, LinkKind::Document);
  EXPECT_EQ(renderer.style().link_target, "doc.htm");
  EXPECT_EQ(renderer.style().text_color, RGB(255, 0, 0));
  EXPECT_TRUE(renderer.style().underline);
  // An a tag with no attributes is still a message link, with an empty target. Only its end tag
  // returns the kind to None.
  Apply(renderer, "</a><a>");
  EXPECT_EQ(renderer.style().link_kind, LinkKind::Message);
  EXPECT_EQ(renderer.style().link_target, "");
  Apply(renderer, "</a>");
  EXPECT_EQ(renderer.style().link_kind, LinkKind::None);
}

TEST(MarkupTagStyles, DisabledColoursIgnoreTheValues) {
  MarkupRenderer renderer;
  // With colours off, the text colour comes from SetDisabledColor whatever color says, and bkgnd
  // does not make the background opaque.
  renderer.SetColorsEnabled(false);
  renderer.SetDisabledColor(0x808080);
  Apply(renderer, "<font color=0x0000FF bkgnd=yellow><code>");
  EXPECT_EQ(renderer.style().text_color, 0x808080u);
  EXPECT_EQ(renderer.style().bk_mode, TRANSPARENT);
}

TEST(MarkupTagStyles, BreakAndTabCountsFollowTheEquals) {
  MarkupRenderer renderer;
  // A count is read only straight after '='. "br 3" has no '=', so it gets the default of 1.
  EXPECT_EQ(renderer.ReadTagCount(SplitTagName("br=3").attributes), 3);
  EXPECT_EQ(renderer.ReadTagCount(SplitTagName("br 3").attributes), 1);
  EXPECT_EQ(renderer.ReadTagCount(SplitTagName("t").attributes), 1);
  EXPECT_EQ(renderer.ReadTagCount(SplitTagName("t=2").attributes), 2);
  // br changes no style: ApplyTagStyle returns false and pushes no record.
  EXPECT_FALSE(renderer.ApplyTagStyle(*LookupTag("br"), false, "=3"));
  EXPECT_EQ(renderer.style_depth(), 0u);
}

TEST(MarkupStyleFont, SelectsTheRecordsFontAndColoursAndRestoresTheContext) {
  // A known mode and text colour are set before the scope so that their return can be checked
  // after it closes.
  HDC dc = CreateCompatibleDC(nullptr);
  const HFONT system_font = GetCurrentFont(dc);
  SetBkMode(dc, OPAQUE);
  SetTextColor(dc, RGB(1, 2, 3));
  MarkupRenderer renderer;
  // This record is pushed outside any scope, and the depth reads 0 as soon as the scope opens.
  renderer.PushStyle("left over");
  {
    MarkupRenderer::DeviceScope scope(renderer, dc);
    EXPECT_EQ(renderer.device_context(), dc);
    EXPECT_EQ(renderer.style_depth(), 0u);
    EXPECT_EQ(renderer.text_metrics().tmHeight, 13);  // the "body" rule: 10pt Verdana
    StyleRecord& s = renderer.style();
    s.font_height = 20;
    s.font_weight = 700;
    s.italic = s.underline = true;
    s.text_color = RGB(255, 0, 0);
    s.bk_color = RGB(0, 255, 0);
    // 40 bytes is longer than the face field of LOGFONT holds, so the selected font gets 31
    // characters plus the terminator.
    s.face_name = std::string(40, 'f');
    renderer.SelectStyleFont();
    const HFONT font = GetCurrentFont(dc);
    ASSERT_NE(font, system_font);
    LOGFONT description;
    ASSERT_NE(GetObject(font, sizeof description, &description), 0);
    EXPECT_EQ(description.lfHeight, 20);
    EXPECT_EQ(description.lfWeight, 700);
    EXPECT_EQ(description.lfItalic, 1);
    EXPECT_EQ(description.lfUnderline, 1);
    EXPECT_EQ(description.lfStrikeOut, 0);
    EXPECT_EQ(description.lfCharSet, DEFAULT_CHARSET);
    EXPECT_EQ(std::strlen(description.lfFaceName), 31u);
    EXPECT_EQ(renderer.text_metrics().tmHeight, 20);
    // The record's default background mode replaces the context's opaque one while the scope is
    // open.
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    EXPECT_EQ(GetTextColor(dc), RGB(255, 0, 0));
    EXPECT_EQ(GetBkColor(dc), RGB(0, 255, 0));

    // Relative lengths are measured in the selected font.
    EXPECT_EQ(renderer.ParseLength("2em", 0, false), 40);
    // 2em doubles the selected 20-pixel height to give 40. For ex only a positive value is
    // required.
    EXPECT_GT(renderer.ParseLength("1ex", 0, false), 0);

    s.font_height = 12;
    renderer.SelectStyleFont();
    EXPECT_EQ(renderer.text_metrics().tmHeight, 12);
    // This record is left open on purpose. Closing the scope still empties the stack.
    renderer.PushStyle("open at the end");
  }
  EXPECT_EQ(renderer.device_context(), nullptr);
  EXPECT_EQ(renderer.style_depth(), 0u);
  EXPECT_EQ(GetCurrentFont(dc), system_font);
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  EXPECT_EQ(GetTextColor(dc), RGB(1, 2, 3));
  // Outside a pass lengths no longer read the context (which may be gone).
  EXPECT_EQ(renderer.ParseLength("2em", 0, false), 0);
  EXPECT_TRUE(DeleteDC(dc));
}

TEST(MarkupStyleFont, FaceNamesAreCutAtACharacterBoundary) {
  HDC dc = CreateCompatibleDC(nullptr);
  {
    MarkupRenderer renderer;
    MarkupRenderer::DeviceScope scope(renderer, dc);
    // 'a' plus 30 bytes is 31 bytes and fits whole. With "ab" a cut at 31 bytes would split the
    // last two-byte character, so the name drops to 30.
    renderer.style().face_name = "a" + std::string(30, '\xB4');  // 'a' then 15 characters
    renderer.SelectStyleFont();
    LOGFONT description;
    GetObject(GetCurrentFont(dc), sizeof description, &description);
    EXPECT_EQ(std::strlen(description.lfFaceName), 31u);
    renderer.style().face_name = "ab" + std::string(30, '\xB4');
    renderer.SelectStyleFont();
    GetObject(GetCurrentFont(dc), sizeof description, &description);
    EXPECT_EQ(std::strlen(description.lfFaceName), 30u);
  }
  DeleteDC(dc);
}

// Fonts are kept by description: a tag that asks for a font made before selects that font
// again, also in a later pass; many descriptions are fine.
TEST(MarkupStyleFont, FontsAreMadeOncePerDescription) {
  HDC dc = CreateCompatibleDC(nullptr);
  const HFONT system_font = GetCurrentFont(dc);
  MarkupRenderer renderer;
  HFONT body = nullptr;
  {
    MarkupRenderer::DeviceScope scope(renderer, dc);
    body = GetCurrentFont(dc);
    renderer.style().font_height = 30;
    renderer.SelectStyleFont();
    // Height 30 needs a new font. Height 13 matches the body description again, so the same handle
    // comes back.
    EXPECT_NE(GetCurrentFont(dc), body);
    renderer.style().font_height = 13;
    renderer.SelectStyleFont();
    EXPECT_EQ(GetCurrentFont(dc), body);
  }
  {
    // A second scope on the same renderer selects the body font made in the first.
    MarkupRenderer::DeviceScope scope(renderer, dc);
    EXPECT_EQ(GetCurrentFont(dc), body);
    // A hundred different heights in one pass must each select a font of exactly that height.
    for (int height = 1; height <= 100; ++height) {
      renderer.style().font_height = height;
      renderer.SelectStyleFont();
      EXPECT_EQ(renderer.text_metrics().tmHeight, height);
    }
  }
  // The scopes put back the context's own font, even after many fonts were made.
  EXPECT_EQ(GetCurrentFont(dc), system_font);
  EXPECT_TRUE(DeleteDC(dc));
}

// An end tag selects the restored record's font into the context, not only into the record.
TEST(MarkupStyleFont, AnEndTagPutsThePreviousFontBackInTheContext) {
  HDC dc = CreateCompatibleDC(nullptr);
  {
    MarkupRenderer renderer;
    MarkupRenderer::DeviceScope scope(renderer, dc);
    LOGFONT description;
    // The tags run inside a scope, so each one's font change must show up in the context itself.
    Apply(renderer, "<b>");
    GetObject(GetCurrentFont(dc), sizeof description, &description);
    EXPECT_EQ(description.lfWeight, 800);
    Apply(renderer, "</b>");
    GetObject(GetCurrentFont(dc), sizeof description, &description);
    EXPECT_EQ(description.lfWeight, 400);
  }
  DeleteDC(dc);
}

}  // namespace
}  // namespace vocabrix
