// CEffectPainter's area operations: gradient bands, textures, borders and styled lines.
#include "drawing/EffectPainter.h"

#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "platform/text/CrtRand.h"

namespace vocabrix {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

class EffectPainterTest : public ::testing::Test {
 protected:
  EffectPainterTest() : canvas_(140, 64) { Clear(kWhite); }
  void Clear(COLORREF c) {
    const GdiOwner<HBRUSH> brush(CreateSolidBrush(c));
    const RECT all{0, 0, 140, 64};
    FillRect(dc(), &all, brush);
  }
  HDC dc() const { return canvas_.dc(); }
  int Red(int x, int y) const { return GetRValue(GetPixel(dc(), x, y)); }
  // Row y from x0 to x1: one character per pixel, 'L' light, 'D' dark, '.' other.
  std::string Row(int y, int x0, int x1, COLORREF light, COLORREF dark) const {
    std::string s;
    for (int x = x0; x < x1; ++x) {
      const COLORREF c = GetPixel(dc(), x, y);
      s += c == light ? 'L' : c == dark ? 'D' : '.';
    }
    return s;
  }
  std::string Column(int x, int y0, int y1, COLORREF light, COLORREF dark) const {
    std::string s;
    for (int y = y0; y < y1; ++y) {
      const COLORREF c = GetPixel(dc(), x, y);
      s += c == light ? 'L' : c == dark ? 'D' : '.';
    }
    return s;
  }

  BackBuffer canvas_;
  CEffectPainter painter_;
};

TEST_F(EffectPainterTest, GradientHasSixtyFourBandsThatStopShortOfTheEndColour) {
  painter_.FillGradient(dc(), {0, 0, 128, 10}, kBlack, kRed, true);
  for (int k = 0; k < 64; ++k) {
    EXPECT_EQ(Red(2 * k, 5), k * 255 / 64) << k;
    EXPECT_EQ(Red(2 * k + 1, 5), k * 255 / 64) << k;
  }
  EXPECT_EQ(Red(127, 0), 251);
  EXPECT_EQ(GetPixel(dc(), 128, 5), kWhite);
  EXPECT_EQ(GetPixel(dc(), 5, 10), kWhite);

  // Vertical, on an area lower than 64 pixels: only bands with rows are drawn, in 64ths.
  Clear(kWhite);
  painter_.FillGradient(dc(), {0, 0, 5, 10}, kBlack, kRed, false);
  EXPECT_EQ(Red(0, 0), 6 * 255 / 64);  // band 6 is the first to reach row 0
  EXPECT_EQ(Red(0, 9), 63 * 255 / 64);
}

// Regression: the band edges were computed as (k + 1) x width in int, which overflows for areas
// wider than 2^25 pixels: later bands wrapped around onto the canvas in their own colours.
TEST_F(EffectPainterTest, GradientBandsOfAHugeAreaStayInPlace) {
  constexpr int kHuge = 1 << 30;  // each band is 2^24 pixels wide
  painter_.FillGradient(dc(), {0, 0, kHuge, 4}, kBlack, kRed, true);
  EXPECT_EQ(GetPixel(dc(), 0, 0), kBlack);  // band 0 covers the whole canvas
  EXPECT_EQ(GetPixel(dc(), 139, 3), kBlack);
  // An area as wide that ends on the canvas: its last band.
  painter_.FillGradient(dc(), {70 - kHuge, 10, 70, 14}, kBlack, kRed, true);
  EXPECT_EQ(Red(0, 10), 63 * 255 / 64);
  EXPECT_EQ(Red(69, 13), 63 * 255 / 64);
  EXPECT_EQ(GetPixel(dc(), 70, 10), kWhite);
  painter_.FillGradient(dc(), {100, 20, 104, 20 + kHuge}, kBlack, kRed, false);
  EXPECT_EQ(GetPixel(dc(), 100, 20), kBlack);
  EXPECT_EQ(GetPixel(dc(), 103, 63), kBlack);
}

// Regression (found by the raster fuzz target): the split and texture effects took the area's
// width and height in int, which overflowed for an area from one end of the range to the other:
// the split fell at the area's edge and the bitmap showed the middle of the second gradient.
TEST_F(EffectPainterTest, AreasAcrossTheWholeRangeSplitInTheirMiddle) {
  // The second half starts at -1 in the end colour (its first band is 2^25 pixels wide).
  painter_.FillBackground(
      dc(), {INT_MIN, 0, INT_MAX, 10},
      {.effect = BackgroundEffect::HCGradient, .start = kBlack, .middle = kBlue, .end = kRed});
  EXPECT_EQ(GetPixel(dc(), 0, 5), kRed);
  EXPECT_EQ(GetPixel(dc(), 139, 5), kRed);
  // The second half starts at -1 in the middle colour.
  painter_.FillBackground(
      dc(), {0, INT_MIN, 10, INT_MAX},
      {.effect = BackgroundEffect::ThreeVGradient, .start = kBlack, .middle = kBlue, .end = kRed});
  EXPECT_EQ(GetPixel(dc(), 5, 20), kBlue);
  EXPECT_EQ(GetPixel(dc(), 5, 63), kBlue);
  // A texture that large is refused.
  painter_.FillBackground(
      dc(), {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
      {.effect = BackgroundEffect::Noise, .start = kRed, .middle = kRed, .end = kRed});
  EXPECT_EQ(GetPixel(dc(), 50, 30), kWhite);
}

TEST_F(EffectPainterTest, SplitGradientsPutTheOddColumnInTheSecondHalf) {
  painter_.FillBackground(
      dc(), {0, 0, 5, 2},
      {.effect = BackgroundEffect::HCGradient, .start = kBlack, .middle = kBlue, .end = kRed});
  const int expected[] = {123, 251, 171, 87, 3};
  for (int x = 0; x < 5; ++x) EXPECT_EQ(Red(x, 1), expected[x]) << x;

  Clear(kWhite);
  painter_.FillBackground(
      dc(), {0, 0, 2, 64},
      {.effect = BackgroundEffect::ThreeVGradient, .start = kBlack, .middle = kRed, .end = kBlue});
  EXPECT_EQ(GetPixel(dc(), 0, 0), RGB(255 / 64, 0, 0));  // band 0 has no rows, band 1 one
  EXPECT_EQ(Red(0, 31), 63 * 255 / 64);
  EXPECT_EQ(GetPixel(dc(), 0, 32),
            RGB(63 * 255 / 64, 0, 255 / 64));  // from the middle colour again
  EXPECT_EQ(GetPixel(dc(), 0, 63), RGB(255 / 64, 0, 63 * 255 / 64));
}

TEST_F(EffectPainterTest, UnknownEffectsFillSolid) {
  for (int effect : {0, -2, 16}) {
    SCOPED_TRACE(effect);
    Clear(kWhite);
    painter_.FillBackground(dc(), {1, 1, 4, 4},
                            {.effect = static_cast<BackgroundEffect>(effect),
                             .start = kRed,
                             .middle = kBlue,
                             .end = kBlack,
                             .grain = 5});
    EXPECT_EQ(GetPixel(dc(), 1, 1), kRed);
    EXPECT_EQ(GetPixel(dc(), 3, 3), kRed);
    EXPECT_EQ(GetPixel(dc(), 4, 4), kWhite);
  }
}

TEST_F(EffectPainterTest, TexturePaletteRunsFromTheEndColourToTheStart) {
  const COLORREF c1 = RGB(255, 0, 0), c2 = RGB(0, 255, 0), c3 = RGB(0, 0, 255);
  painter_.FillBackground(
      dc(), {0, 0, 4, 4},
      {.effect = BackgroundEffect::Noise, .start = c1, .middle = c2, .end = c3});
  const CDibSurface& t = painter_.texture();
  EXPECT_EQ(t.PaletteEntry(0).rgbBlue, 255);
  EXPECT_EQ(t.PaletteEntry(64).rgbBlue, 127);  // halfway from the end colour to the middle one
  EXPECT_EQ(t.PaletteEntry(64).rgbGreen, 127);
  EXPECT_EQ(t.PaletteEntry(127).rgbGreen, 255 * 127 / 128);
  EXPECT_EQ(t.PaletteEntry(128).rgbGreen, 127 * 255 / 128);  // overwritten by the upper half
  EXPECT_EQ(t.PaletteEntry(128).rgbRed, 255 / 128);
  EXPECT_EQ(t.PaletteEntry(255).rgbRed, 255);
  // Grain 0: every pixel is 128, drawn with entry 128.
  EXPECT_EQ(GetPixel(dc(), 2, 2), RGB(1, 253, 0));

  painter_.FillBackground(
      dc(), {0, 0, 4, 4},
      {.effect = BackgroundEffect::Noise, .start = c1, .middle = c2, .end = c3, .tint = 100});
  EXPECT_EQ(GetPixel(dc(), 2, 2), c1);  // tint 100: everything becomes the start colour
}

TEST_F(EffectPainterTest, NoiseStaysWithinTheGrainAndChangesEachTime) {
  BackgroundOptions noise{.effect = BackgroundEffect::Noise,
                          .start = kRed,
                          .middle = kBlue,
                          .end = kBlack,
                          .grain = 0x305};
  painter_.FillBackground(dc(), {0, 0, 64, 32}, noise);
  const CDibSurface& t = painter_.texture();
  std::string first(reinterpret_cast<const char*>(t.Bits()), 64 * 32);
  int low = 255, high = 0;
  for (unsigned char v : first) {
    low = std::min<int>(low, v);
    high = std::max<int>(high, v);
  }
  EXPECT_GE(low, 128 - 5);  // only the low byte of the grain counts
  EXPECT_LE(high, 128 + 5);
  EXPECT_LT(low, high);
  noise.grain = 5;
  painter_.FillBackground(dc(), {0, 0, 64, 32}, noise);
  EXPECT_NE(std::string(reinterpret_cast<const char*>(t.Bits()), 64 * 32), first);
}

TEST_F(EffectPainterTest, ShadesRunTowardTheStartColourAtTheTopLeft) {
  painter_.FillBackground(
      dc(), {0, 0, 100, 50},
      {.effect = BackgroundEffect::DiagShade, .start = kRed, .middle = kBlack, .end = kBlue});
  EXPECT_GT(Red(0, 0), 200);
  EXPECT_GT(GetBValue(GetPixel(dc(), 99, 49)), 200);
  painter_.FillBackground(
      dc(), {0, 0, 100, 50},
      {.effect = BackgroundEffect::HShade, .start = kRed, .middle = kBlack, .end = kBlue});
  EXPECT_GT(Red(50, 0), 200);
  EXPECT_EQ(GetPixel(dc(), 50, 49), kBlue);  // bottom row: value 0, the end colour
}

TEST_F(EffectPainterTest, DegenerateAreasDrawNothingAndNeverDivideByZero) {
  struct Case {
    const char* name;
    BackgroundEffect effect;
    RECT rect;
    bool draws;
  } cases[] = {{"metal one pixel", BackgroundEffect::Metal, {0, 0, 1, 1}, true},
               {"hardbump one row", BackgroundEffect::HardBump, {0, 0, 50, 1}, false},
               {"hardbump narrow", BackgroundEffect::HardBump, {0, 0, 3, 20}, true},
               {"texture too wide", BackgroundEffect::HShade, {0, 0, 40000, 2}, false},
               {"metal no width", BackgroundEffect::Metal, {0, 0, 0, 20}, false},
               {"noise inverted", BackgroundEffect::Noise, {5, 5, 0, 0}, false},
               {"gradient empty", BackgroundEffect::HGradient, {0, 0, 0, 0}, false}};
  // The refused textures follow ones that drew: the last texture must not show in their place.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clear(kWhite);
    painter_.FillBackground(
        dc(), c.rect, {.effect = c.effect, .start = kRed, .middle = kRed, .end = kRed, .grain = 5});
    EXPECT_EQ(GetPixel(dc(), 0, 0), c.draws ? kRed : kWhite);
  }
}

TEST_F(EffectPainterTest, TileBitmapCutsAtTheAreaAndIgnoresEmptyTiles) {
  BackBuffer tile(3, 2);
  SetPixel(tile.dc(), 0, 0, kRed);
  painter_.TileBitmap(dc(), 1, 1, 7, 3, tile.dc(), 0, 0, 3, 2);
  EXPECT_EQ(Row(1, 0, 10, kRed, kBlack), ".LDDLDDL..");
  EXPECT_EQ(Row(2, 0, 10, kRed, kBlack), ".DDDDDDD..");
  EXPECT_EQ(Row(3, 0, 10, kRed, kBlack), ".LDDLDDL..");
  EXPECT_EQ(Row(4, 0, 10, kRed, kBlack), "..........");
  painter_.TileBitmap(dc(), 0, 0, 10, 10, tile.dc(), 0, 0, 0, 2);  // returns at once
}

// Regression: every tile of the area was visited, also the millions before the bitmap, and the
// loop bounds were added in int.
TEST_F(EffectPainterTest, TileBitmapStartsAtTheFirstTileOnTheBitmap) {
  BackBuffer tile(3, 2);
  SetPixel(tile.dc(), 0, 0, kRed);
  painter_.TileBitmap(dc(), -7, 0, 17, 2, tile.dc(), 0, 0, 3, 2);
  EXPECT_EQ(Row(0, 0, 10, kRed, kBlack), "DDLDDLDDLD");
  // 2^31 - 10 pixels before the canvas: one more than a multiple of 3. The area ends at x = 9.
  painter_.TileBitmap(dc(), INT_MIN + 10, 4, INT_MAX, 2, tile.dc(), 0, 0, 3, 2);
  EXPECT_EQ(Row(4, 0, 10, kRed, kBlack), "DDLDDLDDL.");
}

TEST_F(EffectPainterTest, BorderHasLightTopLeftAndDarkBottomRight) {
  painter_.DrawBorder(dc(), {0, 0, 10, 8}, kRed, kBlue, BorderStyle::Solid, 1);
  EXPECT_EQ(Row(0, 0, 12, kRed, kBlue), "LLLLLLLLLLD.");
  EXPECT_EQ(Row(8, 0, 12, kRed, kBlue), "LDDDDDDDDDD.");
  EXPECT_EQ(Column(0, 0, 10, kRed, kBlue), "LLLLLLLLL.");
  EXPECT_EQ(Column(10, 0, 10, kRed, kBlue), "DDDDDDDDD.");

  Clear(kWhite);
  painter_.DrawBorder(dc(), {0, 0, 20, 20}, kRed, kBlue, BorderStyle::Double, 1);
  EXPECT_EQ(Row(10, 0, 21, kRed, kBlue), "L.L...............D.D");
  EXPECT_EQ(Column(10, 0, 21, kRed, kBlue), "L.L...............D.D");

  Clear(kWhite);
  painter_.DrawBorder(dc(), {0, 0, 40, 10}, kRed, kRed, BorderStyle::Dashed, 1);
  // The dash pattern runs on from the left side (10 pixels) into the top side.
  EXPECT_EQ(Row(0, 0, 40, kRed, kBlue), std::string(8, 'L') + std::string(6, '.') +
                                            std::string(18, 'L') + std::string(6, '.') + "LL");

  for (auto [style, width] : {std::pair{BorderStyle::None, 3}, std::pair{BorderStyle::Solid, 0}}) {
    Clear(kWhite);
    painter_.DrawBorder(dc(), {0, 0, 10, 10}, kRed, kBlue, style, width);
    painter_.DrawStyledLine(dc(), 0, 5, 10, 5, kRed, style, width);
    EXPECT_EQ(Row(0, 0, 11, kRed, kBlue) + Row(5, 0, 11, kRed, kBlue), std::string(22, '.'));
  }
}

TEST_F(EffectPainterTest, DoubleRulesRepeatBelowOrToTheRight) {
  painter_.DrawStyledLine(dc(), 0, 5, 10, 5, kRed, BorderStyle::Double, 2);
  EXPECT_EQ(Column(4, 0, 12, kRed, kBlue), "....LL..LL..");  // second line 4 pixels below
  Clear(kWhite);
  painter_.DrawStyledLine(dc(), 5, 0, 5, 10, kRed, BorderStyle::Double, 1);
  EXPECT_EQ(Row(3, 0, 10, kRed, kBlue), ".....L.L..");
}

// Regression: a huge border width (a markup "border-width") overflowed the double rules' offset
// and stamped its pen point by point, which never finished.
TEST_F(EffectPainterTest, HugeLineWidthsDrawQuicklyWithoutOverflow) {
  painter_.DrawBorder(dc(), {0, 0, 10, 10}, kRed, kBlue, BorderStyle::Double, INT_MAX);
  painter_.DrawStyledLine(dc(), 0, 5, 10, 5, kRed, BorderStyle::Double, INT_MAX);
  painter_.DrawStyledLine(dc(), 5, 0, 5, 10, kBlue, BorderStyle::Solid, 1 << 20);
  EXPECT_EQ(GetPixel(dc(), 0, 0), kBlue);  // the last line covers everything
  EXPECT_EQ(GetPixel(dc(), 9, 9), kBlue);
}

// Regression (found by the raster fuzz target): the sides and inner rules of a border were placed
// by adding half and twice the pen width to the rectangle's edges in int, which overflowed for
// edges near the ends of the range; a wrapped bottom edge ran the sides down over the bitmap.
TEST_F(EffectPainterTest, BorderEdgesNearTheEndsOfTheRangeDoNotOverflow) {
  // Pen 10 wide: the outer sides along 5, the inner rules 20 further in, along 25.
  painter_.DrawBorder(dc(), {0, 0, 100, INT_MIN}, kRed, kBlue, BorderStyle::Double, 10);
  // Row 5: the top side, the inner left and right rules, the right side; row 15 the inner rules.
  EXPECT_EQ(Row(5, 0, 140, kRed, kBlue), std::string(70, 'L') + std::string(10, 'D') +
                                             std::string(10, 'L') + std::string(10, 'D') +
                                             std::string(40, '.'));
  EXPECT_EQ(Row(15, 0, 140, kRed, kBlue), std::string(20, '.') + std::string(10, 'L') +
                                              std::string(40, '.') + std::string(10, 'D') +
                                              std::string(60, '.'));
  EXPECT_EQ(Row(35, 0, 140, kRed, kBlue), std::string(140, '.'));
  // The second rule of a double line beyond INT_MAX lies as far off the bitmap.
  Clear(kWhite);
  painter_.DrawStyledLine(dc(), 0, INT_MAX - 10, 140, INT_MAX - 10, kRed, BorderStyle::Double, 40);
  painter_.DrawStyledLine(dc(), INT_MAX - 10, 0, INT_MAX - 10, 60, kRed, BorderStyle::Double, 40);
  for (int y : {0, 63}) EXPECT_EQ(Row(y, 0, 140, kRed, kBlue), std::string(140, '.'));
}

TEST(EffectSizeTest, IconAndBitmapSizes) {
  EXPECT_EQ(CEffectPainter::GetIconSize(nullptr).cx, 0);
  EXPECT_EQ(CEffectPainter::GetBitmapSize(nullptr).cy, 0);
  const GdiOwner<HBITMAP> bitmap(CreateCompatibleBitmap(nullptr, 7, 3));
  EXPECT_EQ(CEffectPainter::GetBitmapSize(bitmap).cx, 7);
  EXPECT_EQ(CEffectPainter::GetBitmapSize(bitmap).cy, 3);
}

}  // namespace
}  // namespace vocabrix
