/*
 * Checks that ParseDeclarations reads a list of name:value declarations, separated by ";", into a
 * StyleRecord. Every test goes through Parse, which sets the colour switch and the disabled colour
 * on a MarkupValues, copies a starting record and parses from an exactly sized buffer. The table
 * cases start from a record with fields away from their defaults, so both setting and resetting
 * show. Later tests feed each result back in as the next start, to follow border and font-size
 * changes that depend on the current record.
 */
#include "markup/Declarations.h"

#include <gtest/gtest.h>

#include <functional>

#include "ExactBuffer.h"

namespace vocabrix {
namespace {

using test::ExactBuffer;

// Returns a modified copy and leaves `start` as it was. The text sits in an ExactBuffer with no
// terminating NUL, so a read past its end is reported by AddressSanitizer.
StyleRecord Parse(std::string_view text, const StyleRecord& start = {}, bool colors_on = true) {
  MarkupValues values;
  values.SetColorsEnabled(colors_on);
  // The colour every colour value is replaced by when `colors_on` is false.
  values.SetDisabledColor(0x808080);
  StyleRecord record = start;
  ParseDeclarations(ExactBuffer(text), record, values);
  return record;
}

TEST(Declarations, NamesAndValuesAreLoweredAndRead) {
  StyleRecord r = Parse("FONT-FAMILY: Arial; COLOR: RED");
  EXPECT_EQ(r.face_name, "arial");
  EXPECT_EQ(r.text_color, RGB(255, 0, 0));

  // 10pt is expected to become a height of 13, and "padding" lands in `spacing`, not `padding`.
  r = Parse("font-family:\"Courier New\"; font-size: 10pt; padding:3");
  EXPECT_EQ(r.face_name, "courier new");
  EXPECT_EQ(r.font_height, 13);
  EXPECT_EQ(r.spacing, 3);

  // A value runs to the ";" with its trailing spaces, which hide the unit.
  EXPECT_EQ(Parse("font-size: 10pt ;").font_height, 10);
  // An unterminated quote gives an empty value: the face stays.
  EXPECT_EQ(Parse("font-family:\"Courier").face_name, "Verdana");
  // Chinese face names keep their bytes; only ASCII letters are lowered.
  EXPECT_EQ(Parse("font-family:\x81\x41X").face_name, "\x81\x41x");
  // A name without ":" has an empty value; reading goes on after it.
  EXPECT_EQ(Parse("bogus; color:blue").text_color, RGB(0, 0, 255));
  // A name with nothing after it ends the reading.
  EXPECT_EQ(Parse("font-size").font_height, 16);
}

// Each case checks both a declaration with a value and the same declaration left empty.
TEST(Declarations, EachPropertyAndItsEmptyValue) {
  StyleRecord set;
  // A non-default start makes an empty value's reset to the default visible, and an unknown word's
  // lack of effect visible too.
  set.italic = set.underline = set.strikeout = set.overline = true;
  set.font_weight = 700;
  set.h_align = HAlign::Right;
  set.v_align = VAlign::Top;
  set.text_transform = TextTransform::Upper;
  // Starts opaque, so an empty or "transparent" background must switch the mode back.
  set.bk_mode = OPAQUE;
  struct Case {
    const char* name;
    std::string_view text;
    std::function<bool(const StyleRecord&)> check;
  };
  // Where a value is not understood, the expected field keeps its value from `set`: the unknown
  // font-style stays italic, "justify" keeps Right, and "blink" keeps all three lines.
  const Case cases[] = {
      {"font-style empty", "font-style:", [](auto& r) { return !r.italic; }},
      {"font-style oblique", "font-style:oblique", [](auto& r) { return r.italic; }},
      {"font-style unknown", "font-style:slanted", [](auto& r) { return r.italic; }},
      {"font-weight empty", "font-weight:", [](auto& r) { return r.font_weight == 400; }},
      {"font-weight bolder", "font-weight:bolder", [](auto& r) { return r.font_weight == 900; }},
      {"font-weight lighter", "font-weight:lighter", [](auto& r) { return r.font_weight == 100; }},
      {"font-weight number", "font-weight:650", [](auto& r) { return r.font_weight == 650; }},
      {"font-weight unreadable", "font-weight:heavy", [](auto& r) { return r.font_weight == 0; }},
      {"text-align empty", "text-align:", [](auto& r) { return r.h_align == HAlign::Left; }},
      {"text-align center", "text-align:center",
       [](auto& r) { return r.h_align == HAlign::Center; }},
      {"text-align justify ignored", "text-align:justify",
       [](auto& r) { return r.h_align == HAlign::Right; }},
      {"vertical-align empty",
       "vertical-align:", [](auto& r) { return r.v_align == VAlign::Baseline; }},
      {"vertical-align vcenter", "vertical-align:vcenter",
       [](auto& r) { return r.v_align == VAlign::Middle; }},
      {"vertical-align bottom", "vertical-align:bottom",
       [](auto& r) { return r.v_align == VAlign::Bottom; }},
      {"text-transform empty",
       "text-transform:", [](auto& r) { return r.text_transform == TextTransform::None; }},
      {"text-transform capitalize", "text-transform:capitalize",
       [](auto& r) { return r.text_transform == TextTransform::Capitalize; }},
      {"background empty is transparent",
       "background-color:", [](auto& r) { return r.bk_mode == TRANSPARENT; }},
      {"background transparent", "background-color:transparent",
       [](auto& r) { return r.bk_mode == TRANSPARENT; }},
      {"background colour is opaque", "background-color:#fbedbb",
       [](auto& r) { return r.bk_mode == OPAQUE && r.bk_color == RGB(0xFB, 0xED, 0xBB); }},
      {"decoration empty is none",
       "text-decoration:", [](auto& r) { return !r.underline && !r.strikeout && !r.overline; }},
      {"decoration words", "text-decoration:none underline,line-through",
       [](auto& r) { return r.underline && r.strikeout && !r.overline; }},
      {"decoration unknown word", "text-decoration:blink",
       [](auto& r) { return r.underline && r.strikeout && r.overline; }},
      {"margin is padding", "margin:5px", [](auto& r) { return r.padding == 5 && r.spacing == 0; }},
      {"padding is spacing", "padding:5px",
       [](auto& r) { return r.spacing == 5 && r.padding == 2; }},
      {"border-color sets both", "border-color:red",
       [](auto& r) {
         return r.border_light_color == RGB(255, 0, 0) && r.border_dark_color == RGB(255, 0, 0);
       }},
      {"unknown property", "float:left", [](auto& r) { return r.font_weight == 700; }},
  };
  // Each case parses into its own copy of `set`, and its name is printed when it fails.
  for (const Case& c : cases) EXPECT_TRUE(c.check(Parse(c.text, set))) << c.name;
}

TEST(Declarations, BorderWidthAndStyleKeepEachOtherConsistent) {
  StyleRecord r = Parse("border-width:3");
  EXPECT_EQ(r.border_width, 3);
  EXPECT_EQ(r.border_style, BorderStyle::Solid);  // a width without a style draws solid
  // Width 0 turns the style off, the reverse of a width with no style.
  r = Parse("border-width:0", r);
  EXPECT_EQ(r.border_style, BorderStyle::None);
  r = Parse("border-style:dashed", r);
  EXPECT_EQ(r.border_width, 1);  // a style without a width is one pixel
  EXPECT_EQ(r.border_style, BorderStyle::Dashed);
  // The second declaration, "size", is expected to set the border width to 4.
  r = Parse("border-style:double; size:4", r);
  EXPECT_EQ(r.border_style, BorderStyle::Double);
  EXPECT_EQ(r.border_width, 4);
  // These keyword widths are read against a record whose width is 4 and whose style is Double.
  EXPECT_EQ(Parse("border-width:thick", r).border_width, 5);
  EXPECT_EQ(Parse("border-width:thin", r).border_width, 3);
  EXPECT_EQ(Parse("border-width:medium", r).border_width, 4);
  // The style was already Double, so "groove" leaves it unchanged.
  EXPECT_EQ(Parse("border-style:groove", r).border_style, BorderStyle::Double);
  r = Parse("border-style:none", r);
  EXPECT_EQ(r.border_style, BorderStyle::None);
  // Style none keeps the width, while width 0 changed the style.
  EXPECT_EQ(r.border_width, 4);
}

// With colours off, each colour value gives the disabled colour, and a background colour no longer
// makes the background opaque.
TEST(Declarations, DisabledLookIgnoresColourValues) {
  const StyleRecord r =
      Parse("color:red; border-color:#00ff00; background-color:yellow", StyleRecord{}, false);
  EXPECT_EQ(r.text_color, 0x808080u);
  EXPECT_EQ(r.border_light_color, 0x808080u);
  EXPECT_EQ(r.border_dark_color, 0x808080u);
  EXPECT_EQ(r.bk_mode, TRANSPARENT);
}

TEST(Declarations, FontSizePercentagesCompound) {
  // Percentages are taken of the current height: 65% of the default 16 is 10.4, expected as 10.
  StyleRecord r = Parse("font-size:65%");
  EXPECT_EQ(r.font_height, 10);
  // Applied again to 10, the result is 6.5, expected as 7, so repeated percentages compound.
  EXPECT_EQ(Parse("font-size:65%", r).font_height, 7);
  EXPECT_EQ(Parse("font-size:3").font_height, 12);
}

}  // namespace
}  // namespace vocabrix
