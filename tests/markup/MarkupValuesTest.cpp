/*
 * Checks how MarkupValues reads colours and lengths, the ColorTable, and the letter codes for font
 * and image styles. Colour cases pass a fixed fallback, so a rejected value can be told from a
 * parsed one. Length cases install FixedMetrics, so em, ex and inch give known pixel counts. One
 * test overrides a system colour and restores it before it ends.
 */
#include "markup/MarkupValues.h"

#include <gtest/gtest.h>

#include <QColor>

#include "ExactBuffer.h"
#include "drawing/Effects.h"
#include "markup/ColorNames.h"
#include "markup/StyleRecord.h"
#include "platform/raster/GbkQt.h"
#include "platform/raster/SysColors.h"

namespace vocabrix {
namespace {

using test::ExactBuffer;

// Returned whenever a colour value is empty or not understood.
constexpr COLORREF kFallback = 0x123456;

// A # value is red, green and blue in hex. A 0x or plain number is the COLORREF itself, whose low
// byte is red, so "0x0000FF" and "255" are both red. A leading 0 reads as octal, and a # value
// needs exactly six hex digits.
TEST(MarkupColors, ValuesAreReadInEveryForm) {
  struct Case {
    const char* name;
    std::string_view value;
    COLORREF expected;
  };
  const Case cases[] = {
      {"empty gives the fallback", "", kFallback},
      {"hash is red green blue", "#0000FF", RGB(0, 0, 255)},
      {"hash in lower case", "#ff9900", RGB(255, 153, 0)},
      {"0x number is the colorref: red", "0x0000FF", RGB(255, 0, 0)},
      {"0x number is the colorref: blue", "0xFF0000", RGB(0, 0, 255)},
      {"decimal number", "255", RGB(255, 0, 0)},
      {"leading zero is octal", "010", 8},
      {"bare 0x reads 0", "0x", 0},
      {"too large saturates", "99999999999", 0xFFFFFFFF},
      {"short hash keeps the fallback", "#00F", kFallback},
      {"long hash keeps the fallback", "#0000FF0", kFallback},
      {"bad hex digits keep the fallback", "#00GG00", kFallback},
      {"name", "red", RGB(255, 0, 0)},
      {"names are case-sensitive", "Red", kFallback},
      {"darkseagreen as the table has it", "darkseagreen", RGB(0x8F, 0xBC, 0x8B)},
      {"lightgrey only with e", "lightgray", kFallback},
      {"darkgray only with a", "darkgrey", kFallback},
      {"system colour", "buttonface", GetSysColor(COLOR_BTNFACE)},
      {"threedlightshadow", "threedlightshadow", GetSysColor(COLOR_3DLIGHT)},
      {"unknown name", "nosuchcolour", kFallback},
  };
  MarkupValues values;
  for (const Case& c : cases) {
    const ExactBuffer value(c.value);
    EXPECT_EQ(values.ParseColor(value, kFallback), c.expected) << c.name;
  }
}

// With colours off, every name lookup, known or unknown, answers with the disabled colour, but a #
// value is still parsed as written. The disabled colour starts as the button shadow system colour.
TEST(MarkupColors, DisabledLookAnswersEveryNameWithTheDisabledColour) {
  MarkupValues values;
  EXPECT_EQ(values.disabled_color(), GetSysColor(COLOR_BTNSHADOW));
  values.SetColorsEnabled(false);
  values.SetDisabledColor(0x808080);
  EXPECT_EQ(values.LookupColorName("red", kFallback), 0x808080u);
  EXPECT_EQ(values.ParseColor("nosuchcolour", kFallback), 0x808080u);
  EXPECT_EQ(values.ParseColor("#0000FF", kFallback), RGB(0, 0, 255));  // not a name
  values.SetColorsEnabled(true);
  EXPECT_EQ(values.LookupColorName("red", kFallback), RGB(255, 0, 0));
}

// The table holds 168 entries. Each name Qt also knows must match Qt's value, except darkseagreen,
// and the count of such names must equal kNamedColors.
TEST(MarkupColors, NamedColoursAreTheCssValues) {
  ColorTable table;
  EXPECT_EQ(table.size(), 168u);
  std::size_t named = 0;
  for (const QString& name : QColor::colorNames()) {
    const std::optional<COLORREF> ours = table.Find(QStringToGbk(name));
    if (!ours) continue;
    ++named;
    if (name == u"darkseagreen") continue;
    const QColor css = QColor::fromString(name);
    EXPECT_EQ(*ours, RGB(css.red(), css.green(), css.blue())) << name.toStdString();
  }
  EXPECT_EQ(named, ColorTable::kNamedColors);
}

// ColorTable copies the system colours when it is built, so a table made before SetSysColor keeps
// white for window. ResetSysColors runs straight after, so the change does not reach later tests.
TEST(MarkupColors, SystemColoursAreReadAtConstruction) {
  ColorTable before;
  SetSysColor(COLOR_WINDOW, RGB(1, 2, 3));
  ColorTable after;
  ResetSysColors();
  EXPECT_EQ(before.Find("window"), RGB(255, 255, 255));
  EXPECT_EQ(after.Find("window"), RGB(1, 2, 3));
}

// Gives 96 pixels per inch, a font height of 20 and an x-height of 11, so 2em is 40 and 2ex is 22.
class FixedMetrics : public LengthMetrics {
 public:
  int PixelsPerInchY() const override { return 96; }
  int FontHeight() const override { return 20; }
  int XHeight() const override { return 11; }
};

// Physical units use 96 pixels per inch and are truncated: 2cm is 192 / 2.54 = 75.6, giving 75,
// and 10pt is 960 / 72 = 13.3, giving 13. A percentage is of the fallback and rounds half away
// from zero, so 65% of 10 is 6.5 and gives 7. With steps on, 1 to 7 map to sizes, such as 3 to 12
// and 7 to 36.
TEST(MarkupLengths, UnitsPercentagesStepsAndSigns) {
  struct Case {
    const char* name;
    std::string_view value;
    int fallback;
    bool steps;
    int expected;
  };
  const Case cases[] = {
      {"empty gives the fallback", "", 7, false, 7},
      {"pixels", "12px", 0, false, 12},
      {"em is the font height", "2em", 0, false, 40},
      {"ex is the height of x", "2ex", 0, false, 22},
      {"inches", "1in", 0, false, 96},
      {"centimetres truncated", "2cm", 0, false, 75},
      {"millimetres truncated", "5mm", 0, false, 18},
      {"points", "10pt", 0, false, 13},
      {"picas", "1pc", 0, false, 16},
      {"percent of the fallback", "65%", 16, false, 10},
      {"percent rounds half away from zero", "65%", 10, false, 7},
      {"percent above 100", "150%", 10, false, 15},
      {"size step 3", "3", 0, true, 12},
      {"size step 7", "7", 0, true, 36},
      {"no step above 7", "14", 0, true, 14},
      {"no step for 0", "0", 9, true, 0},
      {"sign dropped before the step", "-2", 0, true, 10},
      {"steps off", "3", 0, false, 3},
      {"hexadecimal number", "0x10", 0, false, 16},
      {"plus sign dropped", "+5px", 0, false, 5},
      {"minus sign dropped", "-5px", 0, false, 5},
      {"second sign never negative", "--5px", 0, false, 0},
      {"negative percent never negative", "-50%", 10, false, 0},
      {"unreadable is zero", "abc", 5, false, 0},
      {"one byte has no unit", "x", 5, false, 0},
      {"trailing space hides the unit", "10pt ", 0, false, 10},
      {"huge saturates", "99999999999px", 0, false, INT_MAX},
      {"huge inches saturate", "99999999in", 0, false, INT_MAX},
  };
  MarkupValues values;
  FixedMetrics metrics;
  values.SetMetrics(&metrics);
  for (const Case& c : cases) {
    const ExactBuffer value(c.value);
    EXPECT_EQ(values.ParseLength(value, c.fallback, c.steps), c.expected) << c.name;
  }
}

// Without metrics an inch is still 96 pixels, but em has no font height to scale and gives 0, not
// the fallback.
TEST(MarkupLengths, WithoutMetricsAnInchIs96Pixels) {
  MarkupValues values;
  EXPECT_EQ(values.ParseLength("1in", 0, false), 96);
  EXPECT_EQ(values.ParseLength("2em", 5, false), 0);
}

// Each letter takes the sign before it, and the sign then returns to plus. Bytes that are not
// style letters leave a pending sign in place, and b switches the weight between 700 and 400.
TEST(MarkupLetters, FontStyleLettersTakeOneSignEach) {
  struct Case {
    const char* name;
    std::string_view letters;
    int weight;
    bool italic, underline, strikeout, overline;
  };
  // Every row starts from bold, italic and underlined text.
  const Case cases[] = {
      {"minus switches off", "-b", 400, true, true, false, false},
      {"sign resets after a letter", "-bi", 400, true, true, false, false},
      {"last sign wins", "+-u", 700, true, false, false, false},
      {"sign survives other bytes", "-x?i", 700, false, true, false, false},
      {"letters switch on", "so", 700, true, true, true, true},
      {"empty changes nothing", "", 700, true, true, false, false},
  };
  for (const Case& c : cases) {
    StyleRecord record;
    record.font_weight = 700;
    record.italic = record.underline = true;
    ApplyFontStyleLetters(ExactBuffer(c.letters), record);
    EXPECT_EQ(record.font_weight, c.weight) << c.name;
    EXPECT_EQ(record.italic, c.italic) << c.name;
    EXPECT_EQ(record.underline, c.underline) << c.name;
    EXPECT_EQ(record.strikeout, c.strikeout) << c.name;
    EXPECT_EQ(record.overline, c.overline) << c.name;
  }
}

// Lowercase g, d, l and s map to flags. The two booleans decide whether s gives ImgShadow,
// ImgSoftShadow or nothing, and uppercase or unknown letters give no flag.
TEST(MarkupLetters, ImageStyleLetters) {
  EXPECT_EQ(ImageStyleLetters("gdls", true, true),
            ImgGray | ImgDarken | ImgLighten | ImgSoftShadow);
  EXPECT_EQ(ImageStyleLetters("s", false, true), ImgShadow);
  EXPECT_EQ(ImageStyleLetters("s", true, false), 0);
  EXPECT_EQ(ImageStyleLetters("GX-", true, true), 0);
}

}  // namespace
}  // namespace vocabrix
