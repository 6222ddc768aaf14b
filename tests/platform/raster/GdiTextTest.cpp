// Fonts and text of the raster layer: cell heights, extents that match the ink, DrawText.
#include "platform/raster/GdiText.h"

#include <climits>
#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>
#include <QFontInfo>

namespace vocabrix {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

LOGFONT Face(const char* face, int height, int weight = FW_NORMAL) {
  LOGFONT lf;
  lf.lfHeight = height;
  lf.lfWeight = weight;
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return lf;
}

// A white canvas with a font selected; releases both.
class TextCanvas {
 public:
  TextCanvas(int w, int h, const LOGFONT& lf)
      : buffer_(w, h), font_(CreateFontIndirect(&lf)), selected_(dc(), font_) {
    HBRUSH white = GetStockObject(WHITE_BRUSH);
    const RECT all{0, 0, w, h};
    FillRect(dc(), &all, white);
  }
  HDC dc() const { return buffer_.dc(); }
  // Bounding box of the pixels that are not white (empty when none).
  RECT Ink() const {
    RECT box{1 << 20, 1 << 20, -1, -1};
    const QImage image = buffer_.Image();
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
          box.left = std::min(box.left, x);
          box.top = std::min(box.top, y);
          box.right = std::max(box.right, x + 1);
          box.bottom = std::max(box.bottom, y + 1);
        }
      }
    }
    return box.right < 0 ? RECT{} : box;
  }
  SIZE Extent(const char* text) const {
    SIZE size;
    GetTextExtentPoint32(dc(), text, -1, &size);
    return size;
  }

 private:
  BackBuffer buffer_;
  GdiOwner<HFONT> font_;
  Selection<HFONT> selected_;
};

TEST(FontTest, FaceNamesAreSubstitutedWithInstalledFamilies) {
  struct Case {
    const char* face;
    const char16_t* family;
  } cases[] = {{"宋体", u"AR PL UMing CN"},
               {"Verdana", u"DejaVu Sans"},
               {"arial", u"DejaVu Sans"},
               {"Courier", u"DejaVu Sans Mono"},
               {"Fixedsys", u"DejaVu Sans Mono"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    EXPECT_EQ(SubstituteFace(c.face), QString::fromUtf16(c.family));
    LOGFONT lf = Face(c.face, 16);
    const GdiOwner<HFONT> font(CreateFontIndirect(&lf));
    EXPECT_EQ(QFontInfo(QtFont(font)).family(), QString::fromUtf16(c.family));
    LOGFONT back;
    ASSERT_EQ(GetObject(font, sizeof back, &back), static_cast<int>(sizeof back));
    EXPECT_STREQ(back.lfFaceName, c.face);
  }
}

TEST(FontTest, PositiveHeightIsTheCellHeight) {
  for (const char* face : {"Verdana", "宋体", "Courier"}) {
    for (int height : {12, 16, 27}) {
      SCOPED_TRACE(std::string(face) + " " + std::to_string(height));
      TextCanvas canvas(10, 10, Face(face, height));
      TEXTMETRIC tm;
      ASSERT_TRUE(GetTextMetrics(canvas.dc(), &tm));
      EXPECT_EQ(tm.tmHeight, height);
      EXPECT_EQ(tm.tmAscent + tm.tmDescent, height);
      EXPECT_GT(tm.tmAscent, tm.tmDescent);
      EXPECT_GT(tm.tmDescent, 0);
      EXPECT_EQ(canvas.Extent("x").cy, height);
    }
  }
  // A negative height is the em height, so the cell comes out taller.
  TextCanvas em(10, 10, Face("Verdana", -16));
  TEXTMETRIC tm;
  GetTextMetrics(em.dc(), &tm);
  EXPECT_GT(tm.tmHeight, 16);
}

// Regression: a height near INT_MAX (a markup font size such as "99999999px") overflowed the
// cell arithmetic of TextOut; INT_MIN could not be negated.
TEST(FontTest, HugeHeightsAreMadeAtTheLargestHeight) {
  for (int height : {INT_MAX, kMaxFontHeight + 1, INT_MIN}) {
    SCOPED_TRACE(height);
    TextCanvas canvas(40, 20, Face("Verdana", height));
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(canvas.dc(), &tm));
    EXPECT_GE(tm.tmHeight, kMaxFontHeight);
    EXPECT_LT(tm.tmHeight, 2 * kMaxFontHeight);
    EXPECT_TRUE(TextOut(canvas.dc(), 0, 0, "Ab", 2));
    RECT r{0, 0, 40, 20};
    DrawText(canvas.dc(), "Ab cd", -1, &r, DT_WORDBREAK);
  }
}

TEST(TextOutTest, InkSitsInTheCellAndOnTheBaseline) {
  TextCanvas canvas(120, 40, Face("Verdana", 20));
  TEXTMETRIC tm;
  GetTextMetrics(canvas.dc(), &tm);
  SetBkMode(canvas.dc(), TRANSPARENT);
  TextOut(canvas.dc(), 10, 8, "HHH", -1);
  const RECT ink = canvas.Ink();
  const SIZE size = canvas.Extent("HHH");
  // Capitals stand on the baseline: their lowest row is the last row of the ascent.
  EXPECT_EQ(ink.bottom, 8 + tm.tmAscent);
  EXPECT_GE(ink.top, 8);
  EXPECT_GE(ink.left, 10);
  EXPECT_LE(ink.right, 10 + size.cx);
  EXPECT_GT(ink.right, 10 + size.cx - 6);
}

TEST(TextOutTest, OpaqueModeFillsTheCellWithTheBackgroundColour) {
  TextCanvas canvas(100, 40, Face("Verdana", 16));
  SetBkMode(canvas.dc(), OPAQUE);
  SetBkColor(canvas.dc(), RGB(0, 0, 255));
  SetTextColor(canvas.dc(), RGB(255, 0, 0));
  TextOut(canvas.dc(), 5, 6, "ab", 2);
  const SIZE size = canvas.Extent("ab");
  const RECT ink = canvas.Ink();
  EXPECT_EQ(ink.left, 5);
  EXPECT_EQ(ink.top, 6);
  EXPECT_EQ(ink.right, 5 + size.cx);
  EXPECT_EQ(ink.bottom, 6 + 16);
  EXPECT_EQ(GetPixel(canvas.dc(), 5, 6), RGB(0, 0, 255));
}

TEST(TextOutTest, ChineseTextIsDrawnFromGbk) {
  TextCanvas canvas(100, 30, Face("宋体", 16));
  SetBkMode(canvas.dc(), TRANSPARENT);
  const SIZE size = canvas.Extent("词库");
  EXPECT_GE(size.cx, 24);
  TextOut(canvas.dc(), 0, 0, "词库", -1);
  const RECT ink = canvas.Ink();
  EXPECT_FALSE(IsRectEmpty(ink));
  EXPECT_GT(ink.right, size.cx / 2);  // the second character was drawn
}

TEST(JustificationTest, ExtraPixelsGoToSpacesAndTextOutUsesUpTheRemainder) {
  TextCanvas canvas(200, 20, Face("Verdana", 16));
  const int plain = canvas.Extent("a b c").cx;
  SetTextJustification(canvas.dc(), 7, 2);  // 3 each, one more for the first break
  EXPECT_EQ(canvas.Extent("a b c").cx, plain + 7);
  TextOut(canvas.dc(), 0, 0, "a b", 3);  // takes the extra pixel
  const int after = canvas.Extent("a b c").cx;
  EXPECT_EQ(after, plain + 6);
  SetTextJustification(canvas.dc(), 0, 0);
  EXPECT_EQ(canvas.Extent("a b c").cx, plain);
}

TEST(DrawTextTest, FlagsPlaceAndWrapTheText) {
  TextCanvas canvas(300, 200, Face("Verdana", 16));
  HDC dc = canvas.dc();
  const int word = canvas.Extent("aaaa").cx;
  const int space = canvas.Extent(" ").cx;

  RECT calc{10, 10, 10 + 2 * word + space + 2, 100};
  EXPECT_EQ(DrawText(dc, "aaaa aaaa aaaa", -1, &calc, DT_WORDBREAK | DT_CALCRECT), 32);
  EXPECT_EQ(calc.right, 10 + 2 * word + space);
  EXPECT_EQ(calc.bottom, 10 + 32);

  // A word wider than the rectangle stays whole on its own line.
  RECT narrow{0, 0, word / 2, 100};
  DrawText(dc, "aaaa aaaa", -1, &narrow, DT_WORDBREAK | DT_CALCRECT);
  EXPECT_EQ(narrow.right, word);
  EXPECT_EQ(narrow.bottom, 32);

  // Chinese characters break anywhere.
  TextCanvas chinese(300, 100, Face("宋体", 16));
  const int one = chinese.Extent("词").cx;
  RECT cjk{0, 0, 2 * one + 1, 100};
  DrawText(chinese.dc(), "词库词库词", -1, &cjk, DT_WORDBREAK | DT_CALCRECT);
  EXPECT_EQ(cjk.bottom, 48);

  // Line ends, prefixes and tabs.
  RECT lines{0, 0, 300, 100};
  EXPECT_EQ(DrawText(dc, "a\r\nb\nc", -1, &lines, DT_CALCRECT), 48);
  RECT single{0, 0, 300, 100};
  EXPECT_EQ(DrawText(dc, "a\r\nb", -1, &single, DT_SINGLELINE | DT_CALCRECT), 16);
  RECT prefix{0, 0, 300, 100};
  DrawText(dc, "&a&&b", -1, &prefix, DT_CALCRECT);
  EXPECT_EQ(prefix.right, canvas.Extent("a&b").cx);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  RECT tab{0, 0, 300, 100};
  DrawText(dc, "a\tb", -1, &tab, DT_EXPANDTABS | DT_CALCRECT);
  EXPECT_EQ(tab.right, 8 * tm.tmAveCharWidth + canvas.Extent("b").cx);
}

TEST(DrawTextTest, CentredAndVerticallyCentredInk) {
  TextCanvas canvas(200, 60, Face("Verdana", 16));
  SetBkMode(canvas.dc(), OPAQUE);
  SetBkColor(canvas.dc(), RGB(0, 0, 0));
  RECT box{0, 0, 200, 60};
  const int width = canvas.Extent("abc").cx;
  EXPECT_EQ(DrawText(canvas.dc(), "abc", -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE),
            22 + 16);
  const RECT ink = canvas.Ink();
  EXPECT_EQ(ink.left, (200 - width) / 2);
  EXPECT_EQ(ink.top, 22);
  EXPECT_EQ(ink.bottom, 38);
  // Right alignment, clipped to the rectangle.
  TextCanvas right(200, 60, Face("Verdana", 16));
  SetBkMode(right.dc(), OPAQUE);
  SetBkColor(right.dc(), RGB(0, 0, 0));
  RECT small{0, 0, 100, 10};
  DrawText(right.dc(), "abc", -1, &small, DT_RIGHT);
  EXPECT_EQ(right.Ink().right, 100);
  EXPECT_EQ(right.Ink().bottom, 10);
}

// Regression (found by the raster fuzz target): DrawText took the rectangle's width and height
// in int and placed its lines with int sums, and text extents added justification in int: a
// rectangle across the whole int range put centred text far off the bitmap instead of around
// its middle (x and y = -1), and a wide justification wrapped the extent negative.
TEST(DrawTextTest, RectanglesAcrossTheWholeRangeCentreOnTheirMiddle) {
  constexpr std::int64_t kAcross = 4294967295;  // INT_MAX - INT_MIN
  TextCanvas canvas(200, 60, Face("Verdana", 16));
  SetBkMode(canvas.dc(), OPAQUE);
  SetBkColor(canvas.dc(), RGB(0, 0, 0));
  const int width = canvas.Extent("abcd").cx;
  RECT wide{INT_MIN, 0, INT_MAX, 60};
  DrawText(canvas.dc(), "abcd", -1, &wide, DT_CENTER | DT_SINGLELINE);
  EXPECT_EQ(canvas.Ink().left, 0);
  EXPECT_EQ(canvas.Ink().right, INT_MIN + (kAcross - width) / 2 + width);
  EXPECT_EQ(canvas.Ink().bottom, 16);

  TextCanvas tall(200, 60, Face("Verdana", 16));
  SetBkMode(tall.dc(), OPAQUE);
  SetBkColor(tall.dc(), RGB(0, 0, 0));
  RECT high{0, INT_MIN, 200, INT_MAX};
  DrawText(tall.dc(), "abcd", -1, &high, DT_VCENTER | DT_SINGLELINE);
  EXPECT_EQ(tall.Ink().top, 0);
  EXPECT_EQ(tall.Ink().bottom, INT_MIN + (kAcross - 16) / 2 + 16);

  RECT calc{INT_MAX - 5, 0, INT_MAX, 0};
  EXPECT_EQ(DrawText(tall.dc(), "abcd", -1, &calc, DT_CALCRECT), 16);
  EXPECT_EQ(calc.right, INT_MAX);

  SetTextJustification(tall.dc(), INT_MAX, 1);  // each space INT_MAX pixels wider
  EXPECT_EQ(tall.Extent("a a a").cx, INT_MAX);
  SetTextJustification(tall.dc(), 0, 0);
}

}  // namespace
}  // namespace vocabrix
