// Pixel tests of the raster layer: lines, dash patterns, raster operations, palettes, scaling.
#include "platform/raster/Gdi.h"

#include "platform/raster/GdiObjects.h"

#include <climits>
#include <string>
#include <utility>

#include <gtest/gtest.h>

namespace vocabrix {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

void Fill(HDC dc, RECT r, COLORREF c) {
  FillRect(dc, &r, GdiOwner<HBRUSH>(CreateSolidBrush(c)));
}

// Row y of the canvas as a string: '#' for `on`, '.' for anything else.
std::string RowOf(HDC dc, int y, int width, COLORREF on) {
  std::string row;
  for (int x = 0; x < width; ++x) row += GetPixel(dc, x, y) == on ? '#' : '.';
  return row;
}

TEST(ColorTest, ColorrefAndPixelOrders) {
  EXPECT_EQ(RGB(0x12, 0x34, 0x56), 0x00563412u);
  EXPECT_EQ(ColorToPixel(RGB(0x12, 0x34, 0x56)), 0x00123456u);
  EXPECT_EQ(PixelToColor(0xFF123456u), RGB(0x12, 0x34, 0x56));
  EXPECT_EQ(MulDiv(16, 65, 100), 10);  // 10.4
  EXPECT_EQ(MulDiv(10, 65, 100), 7);   // 6.5 rounds away from zero
  EXPECT_EQ(MulDiv(-10, 65, 100), -7);
  EXPECT_EQ(MulDiv(1, 2, 0), -1);
}

TEST(LineTest, LineToLeavesOutItsEndPointAndMovesThePosition) {
  BackBuffer canvas(8, 3);
  Fill(canvas.dc(), {0, 0, 8, 3}, kWhite);
  MoveToEx(canvas.dc(), 1, 1, nullptr);
  LineTo(canvas.dc(), 6, 1);
  EXPECT_EQ(RowOf(canvas.dc(), 1, 8, kBlack), ".#####..");
  POINT at;
  MoveToEx(canvas.dc(), 0, 0, &at);
  EXPECT_EQ(at.x, 6);
  EXPECT_EQ(at.y, 1);
}

TEST(LineTest, StyledPensUseGdiPatternsAndFillGapsOnlyWhenOpaque) {
  struct Case {
    const char* name;
    int style;
    const char* row;
  };
  const Case cases[] = {
      {"dash", PS_DASH, "##################......####"},
      {"dot", PS_DOT, "###...###...###...###...###."},
      {"dashdot", PS_DASHDOT, "#########......###......####"},
      {"dashdotdot", PS_DASHDOTDOT, "#########...###...###...####"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BackBuffer canvas(29, 1);
    HDC dc = canvas.dc();
    Fill(dc, {0, 0, 29, 1}, kWhite);
    HPEN pen = CreatePen(c.style, 1, kRed);
    HPEN old = SelectObject(dc, pen);
    SetBkMode(dc, TRANSPARENT);
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, 28, 0);
    EXPECT_EQ(RowOf(dc, 0, 28, kRed), c.row);
    EXPECT_EQ(GetPixel(dc, 28, 0), kWhite);  // the end point
    // Opaque mode paints the gaps in the background colour.
    Fill(dc, {0, 0, 29, 1}, kWhite);
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(0, 0, 255));
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, 28, 0);
    const std::string on = RowOf(dc, 0, 28, kRed);
    const std::string gaps = RowOf(dc, 0, 28, RGB(0, 0, 255));
    for (std::size_t i = 0; i < on.size(); ++i) EXPECT_NE(on[i] == '#', gaps[i] == '#') << i;
    SelectObject(dc, old);
    EXPECT_TRUE(DeleteObject(pen));
  }
}

// Regression: a thin line stepped through every one of its points, on the bitmap or not, so a
// rule billions of pixels long took seconds.
TEST(LineTest, LinesFarLongerThanTheBitmapKeepTheirPattern) {
  BackBuffer canvas(30, 4);
  HDC dc = canvas.dc();
  Fill(dc, {0, 0, 30, 4}, kWhite);
  const GdiOwner<HPEN> dash(CreatePen(PS_DASH, 1, kRed));
  const GdiOwner<HPEN> solid(CreatePen(PS_SOLID, 1, kBlack));
  Selection<HPEN> pen(dc, dash);
  SetBkMode(dc, TRANSPARENT);
  MoveToEx(dc, -2000000000, 1, nullptr);
  LineTo(dc, 2000000000, 1);
  // x = 0 is point 2,000,000,000 of the line: 8 pixels into an 18-on, 6-off dash.
  EXPECT_EQ(RowOf(dc, 1, 30, kRed), "##########......##############");
  pen.Switch(solid);
  MoveToEx(dc, 3, INT_MAX, nullptr);
  LineTo(dc, 3, INT_MIN);
  for (int y = 0; y < 4; ++y) EXPECT_EQ(GetPixel(dc, 3, y), kBlack) << y;
}

TEST(LineTest, StyledPenWiderThanOnePixelDrawsSolid) {
  BackBuffer canvas(40, 5);
  HDC dc = canvas.dc();
  Fill(dc, {0, 0, 40, 5}, kWhite);
  {
    const GdiOwner<HPEN> pen(CreatePen(PS_DOT, 2, kBlack));
    const Selection<HPEN> selected(dc, pen);
    MoveToEx(dc, 2, 2, nullptr);
    LineTo(dc, 30, 2);
  }
  for (int x = 2; x < 30; ++x) {
    EXPECT_EQ(GetPixel(dc, x, 2), kBlack) << x;
    EXPECT_EQ(GetPixel(dc, x, 1), kBlack) << x;
  }
  EXPECT_EQ(GetPixel(dc, 10, 3), kWhite);
}

// Regression (found by the raster fuzz target): a wide pen filled one span per row of its tip,
// each as long as the line, so along a column from INT_MIN a pen INT_MAX wide had a billion tip
// rows reaching the bitmap and took minutes. Its rows are now filled bitmap row by bitmap row.
TEST(LineTest, WidePenAlongALongColumnFillsOnlyTheBitmapsRows) {
  BackBuffer canvas(8, 6);
  HDC dc = canvas.dc();
  Fill(dc, {0, 0, 8, 6}, kWhite);
  const GdiOwner<HPEN> huge(CreatePen(PS_SOLID, INT_MAX, kRed));
  const GdiOwner<HPEN> seven(CreatePen(PS_SOLID, 7, kRed));
  Selection<HPEN> pen(dc, huge);
  MoveToEx(dc, -2, 0, nullptr);
  LineTo(dc, -2, INT_MIN);
  for (int y = 0; y < 6; ++y) EXPECT_EQ(RowOf(dc, y, 8, kRed), "########") << y;
  // A pen 7 wide from far below up to row 2: the rounded end of its tip reaches rows 0 and 1.
  Fill(dc, {0, 0, 8, 6}, kWhite);
  pen.Switch(seven);
  MoveToEx(dc, 3, INT_MAX, nullptr);
  LineTo(dc, 3, 2);
  EXPECT_EQ(RowOf(dc, 0, 8, kRed), ".#####..");
  for (int y = 1; y < 6; ++y) EXPECT_EQ(RowOf(dc, y, 8, kRed), "#######.") << y;
}

TEST(ObjectTest, SelectedObjectsCannotBeDeleted) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 4, 4);
  HBITMAP old = SelectObject(dc, bitmap);
  EXPECT_FALSE(DeleteObject(bitmap));
  HDC other = CreateCompatibleDC(nullptr);
  EXPECT_EQ(SelectObject(other, bitmap), nullptr);  // one DC at a time
  SelectObject(dc, old);
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_FALSE(DeleteObject(GetStockObject(WHITE_BRUSH)));
  // A stock object selected by its common handle, and the previous one put back the same way.
  HGDIOBJ previous_font = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  EXPECT_EQ(GetCurrentFont(dc), static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
  EXPECT_EQ(SelectObject(dc, previous_font), GetStockObject(DEFAULT_GUI_FONT));
  EXPECT_EQ(GetCurrentFont(dc), static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
  DeleteDC(other);
  DeleteDC(dc);
}

TEST(ObjectTest, ScopeHelpersPutBackWhatTheySelectedAndDeleteWhatTheyOwn) {
  BackBuffer canvas(2, 2);
  HDC dc = canvas.dc();
  const HPEN before = GetCurrentPen(dc);
  GdiOwner<HPEN> red(CreatePen(PS_SOLID, 1, kRed));
  const GdiOwner<HPEN> blue(CreatePen(PS_SOLID, 1, RGB(0, 0, 255)));
  {
    Selection<HPEN> pen(dc, red);
    EXPECT_TRUE(pen.ok());
    EXPECT_EQ(GetCurrentPen(dc), red.handle());
    EXPECT_TRUE(pen.Switch(blue));
    EXPECT_EQ(GetCurrentPen(dc), blue.handle());
    EXPECT_FALSE(DeleteObject(blue.handle()));  // still selected
  }
  EXPECT_EQ(GetCurrentPen(dc), before);
  {
    // A bitmap another DC holds cannot be selected: nothing to put back.
    const SelectedDC other(nullptr, canvas.bitmap());
    EXPECT_FALSE(other.ok());
  }
  EXPECT_EQ(GetCurrentBitmap(dc), canvas.bitmap());
  // Release hands the handle back undeleted; Reset deletes what was held.
  const HPEN released = red.Release();
  EXPECT_EQ(red.handle(), nullptr);
  EXPECT_TRUE(DeleteObject(released));
  red.Reset(CreatePen(PS_SOLID, 1, kRed));
  EXPECT_TRUE(red);
}

TEST(BlitTest, MaskAndImageMakeTransparency) {
  // Background gray; mask white where transparent, black where opaque; image black where
  // transparent. SRCAND then SRCPAINT leaves the background in the transparent part.
  BackBuffer dest(2, 1), mask(2, 1), image(2, 1);
  Fill(dest.dc(), {0, 0, 2, 1}, RGB(100, 100, 100));
  SetPixel(mask.dc(), 0, 0, kWhite);
  SetPixel(mask.dc(), 1, 0, kBlack);
  SetPixel(image.dc(), 0, 0, kBlack);
  SetPixel(image.dc(), 1, 0, RGB(10, 200, 30));
  BitBlt(dest.dc(), 0, 0, 2, 1, mask.dc(), 0, 0, SRCAND);
  BitBlt(dest.dc(), 0, 0, 2, 1, image.dc(), 0, 0, SRCPAINT);
  EXPECT_EQ(GetPixel(dest.dc(), 0, 0), RGB(100, 100, 100));
  EXPECT_EQ(GetPixel(dest.dc(), 1, 0), RGB(10, 200, 30));
  BitBlt(dest.dc(), 0, 0, 1, 1, image.dc(), 1, 0, SRCINVERT);
  EXPECT_EQ(GetPixel(dest.dc(), 0, 0), RGB(100 ^ 10, 100 ^ 200, 100 ^ 30));
  BitBlt(dest.dc(), 0, 0, 2, 1, nullptr, 0, 0, WHITENESS);
  EXPECT_EQ(GetPixel(dest.dc(), 1, 0), kWhite);
  BitBlt(dest.dc(), 0, 0, 1, 1, nullptr, 0, 0, BLACKNESS);
  EXPECT_EQ(GetPixel(dest.dc(), 0, 0), kBlack);
}

TEST(BlitTest, MonochromeUsesTextAndBackgroundColours) {
  const GdiOwner<HBITMAP> mono(CreateBitmap(2, 1, 1, 1, nullptr));
  const SelectedDC mdc(nullptr, mono);
  BackBuffer colour(2, 1);
  // Colour -> monochrome: the source DC's background colour becomes 1 (white).
  SetPixel(colour.dc(), 0, 0, RGB(255, 0, 255));
  SetPixel(colour.dc(), 1, 0, RGB(1, 2, 3));
  SetBkColor(colour.dc(), RGB(255, 0, 255));
  BitBlt(mdc, 0, 0, 2, 1, colour.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(mdc, 0, 0), kWhite);
  EXPECT_EQ(GetPixel(mdc, 1, 0), kBlack);
  // Monochrome -> colour: 0 bits take the destination's text colour, 1 bits its background.
  SetTextColor(colour.dc(), RGB(0, 128, 0));
  SetBkColor(colour.dc(), RGB(0, 0, 200));
  BitBlt(colour.dc(), 0, 0, 2, 1, mdc, 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(colour.dc(), 0, 0), RGB(0, 0, 200));
  EXPECT_EQ(GetPixel(colour.dc(), 1, 0), RGB(0, 128, 0));
}

TEST(BlitTest, PaletteBitmapDrawsThroughItsColourTable) {
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
  } info{};
  info.header.biWidth = 3;
  info.header.biHeight = 2;  // bottom-up
  info.header.biBitCount = 8;
  info.colours[1] = {0x30, 0x20, 0x10, 0};  // blue, green, red
  info.colours[2] = {0xFF, 0, 0, 0};
  void* bits = nullptr;
  const GdiOwner<HBITMAP> dib(CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info),
                                               DIB_RGB_COLORS, &bits, nullptr, 0));
  ASSERT_NE(dib, nullptr);
  ASSERT_NE(bits, nullptr);
  auto* p = static_cast<unsigned char*>(bits);
  p[0] = 1;      // first row in memory is the bottom row of the picture
  p[4 + 2] = 2;  // stride 4: top row, x = 2
  BITMAP bm;
  ASSERT_EQ(GetObject(dib, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidthBytes, 4);
  EXPECT_EQ(bm.bmBitsPixel, 8);
  const SelectedDC sdc(nullptr, dib);
  BackBuffer dest(3, 2);
  BitBlt(dest.dc(), 0, 0, 3, 2, sdc, 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(dest.dc(), 0, 1), RGB(0x10, 0x20, 0x30));
  EXPECT_EQ(GetPixel(dest.dc(), 2, 0), RGB(0, 0, 0xFF));
  EXPECT_EQ(GetPixel(dest.dc(), 1, 1), kBlack);
}

TEST(BlitTest, StretchBltTakesTheNearestPixel) {
  BackBuffer src(2, 1), dest(6, 2);
  SetPixel(src.dc(), 0, 0, kRed);
  SetPixel(src.dc(), 1, 0, kWhite);
  StretchBlt(dest.dc(), 0, 0, 6, 2, src.dc(), 0, 0, 2, 1, SRCCOPY);
  EXPECT_EQ(RowOf(dest.dc(), 0, 6, kRed), "###...");
  EXPECT_EQ(RowOf(dest.dc(), 1, 6, kRed), "###...");
  // Shrinking keeps one sample per destination pixel.
  BackBuffer small(1, 1);
  StretchBlt(small.dc(), 0, 0, 1, 1, dest.dc(), 0, 0, 6, 2, SRCCOPY);
  EXPECT_EQ(GetPixel(small.dc(), 0, 0), kWhite);  // centre sample at x = 3
}

TEST(BlitTest, OverlappingCopyWithinOneBitmap) {
  BackBuffer canvas(4, 1);
  for (int x = 0; x < 4; ++x) SetPixel(canvas.dc(), x, 0, RGB(x * 10, 0, 0));
  BitBlt(canvas.dc(), 1, 0, 3, 1, canvas.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(canvas.dc(), 1, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(canvas.dc(), 3, 0), RGB(20, 0, 0));
}

TEST(FillTest, RectangleFrameAndFill) {
  BackBuffer canvas(6, 5);
  HDC dc = canvas.dc();
  Fill(dc, {0, 0, 6, 5}, kWhite);
  {
    const GdiOwner<HBRUSH> brush(CreateSolidBrush(kRed));
    const Selection<HBRUSH> selected(dc, brush);
    Rectangle(dc, 0, 0, 5, 4);
  }
  EXPECT_EQ(RowOf(dc, 0, 6, kBlack), "#####.");
  EXPECT_EQ(RowOf(dc, 1, 6, kBlack), "#...#.");
  EXPECT_EQ(RowOf(dc, 1, 6, kRed), ".###..");
  EXPECT_EQ(RowOf(dc, 3, 6, kBlack), "#####.");
  EXPECT_EQ(RowOf(dc, 4, 6, kBlack), "......");
  const RECT frame{1, 1, 4, 4};
  FrameRect(dc, &frame, GetStockObject(BLACK_BRUSH));
  EXPECT_EQ(RowOf(dc, 2, 6, kBlack), "##.##.");
}

TEST(FillTest, DrawingWritesAlphaZeroAndCopiesKeepIt) {
  BackBuffer canvas(2, 1);
  const GdiOwner<HBITMAP> with_alpha(CreateBitmapFromImage([] {
    QImage image(1, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, 0x80102030u);
    return image;
  }()));
  BitBlt(canvas.dc(), 0, 0, 1, 1, SelectedDC(nullptr, with_alpha), 0, 0, SRCCOPY);
  SetPixel(canvas.dc(), 1, 0, RGB(1, 2, 3));
  EXPECT_EQ(canvas.bitmap()->Row32(0)[0], 0x80102030u);
  EXPECT_EQ(canvas.bitmap()->Row32(0)[1], 0x00010203u);
  EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), RGB(0x10, 0x20, 0x30));
  EXPECT_EQ(canvas.Image().pixel(1, 0), 0xFF010203u);
}

// Regression: the row stride was computed in int, so a width of 2^27 + 1 at 32 bits wrapped to
// a 4-byte stride and a 1-pixel-high bitmap of that width was allocated with 4 bytes.
TEST(BitmapTest, HugeWidthIsRefusedNotWrapped) {
  EXPECT_EQ(DibStride(134217729, 32), std::int64_t{536870916});
  EXPECT_EQ(DibStride(10, 24), 32);
  EXPECT_EQ(CreateBitmap(134217729, 1, 1, 32, nullptr), nullptr);
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(CreateCompatibleBitmap(screen, 134217729, 1), nullptr);
  EXPECT_EQ(CreateCompatibleBitmap(screen, 1, 134217729), nullptr);
  ReleaseDC(nullptr, screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = 134217729;
  info.bmiHeader.biHeight = 1;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  EXPECT_EQ(bits, nullptr);
}

// Regression: blits onto the screen DC, which keeps no pixels, were written into the 1 x 1
// bitmap it shares with every new memory DC, so a new DC no longer started black.
TEST(BlitTest, BlitsOntoTheScreenDcKeepNothing) {
  HDC screen = GetDC(nullptr);
  BackBuffer white(2, 2);
  Fill(white.dc(), {0, 0, 2, 2}, kWhite);
  EXPECT_TRUE(PatBlt(screen, 0, 0, 4, 4, WHITENESS));
  EXPECT_TRUE(BitBlt(screen, 0, 0, 2, 2, white.dc(), 0, 0, SRCCOPY));
  EXPECT_TRUE(StretchBlt(screen, 0, 0, 8, 8, white.dc(), 0, 0, 2, 2, SRCCOPY));
  HDC fresh = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetPixel(fresh, 0, 0), kBlack);
  DeleteDC(fresh);
  ReleaseDC(nullptr, screen);
}

// Regression: the size check multiplied the stride by the height in 64 bits, which wraps for a
// width times height beyond 2^61: a 1073741825 x 2147483647 bitmap passed, its stride was cut to
// an int and 8 GiB were allocated with overlapping rows.
TEST(BitmapTest, SizeCheckDoesNotWrapForAHugeArea) {
  constexpr std::int64_t kLimit = std::int64_t{1} << 28;
  const struct {
    const char* name;
    std::int64_t stride, rows;
    bool fits;
  } checks[] = {
      {"at the limit", 1 << 14, 1 << 14, true},
      {"one row more", 1 << 14, (1 << 14) + 1, false},
      {"no rows", std::int64_t{1} << 40, 0, true},
      {"product wraps", DibStride(1073741825, 32), INT_MAX, false},
      {"product wraps to zero", std::int64_t{1} << 32, std::int64_t{1} << 32, false},
  };
  for (const auto& c : checks) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DibFits(c.stride, c.rows, kLimit), c.fits);
  }
  HDC screen = GetDC(nullptr);
  for (auto [width, height] : {std::pair{1073741825, INT_MAX}, std::pair{INT_MAX, INT_MAX}}) {
    SCOPED_TRACE(width);
    EXPECT_EQ(CreateCompatibleBitmap(screen, width, height), nullptr);
    for (unsigned bits : {1u, 8u, 32u})
      EXPECT_EQ(CreateBitmap(width, height, 1, bits, nullptr), nullptr);
    for (int sign : {1, -1}) {
      BITMAPINFO info{};
      info.bmiHeader.biWidth = width;
      info.bmiHeader.biHeight = sign * height;
      info.bmiHeader.biBitCount = 32;
      void* bits = nullptr;
      EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
      EXPECT_EQ(bits, nullptr);
    }
  }
  ReleaseDC(nullptr, screen);
}

// Regression: blit positions were added and subtracted in int, so blocks far outside the
// bitmap (or a source position far away) overflowed, and a height of INT_MIN was negated.
TEST(BlitTest, PositionsFarOutOfRangeDrawNothingAndDoNotWrap) {
  BackBuffer canvas(10, 10);
  BackBuffer source(10, 10);
  Fill(source.dc(), {0, 0, 10, 10}, kRed);
  const struct {
    const char* name;
    int x, w, sx, sw;
    const char* row;  // '#' where the canvas stays white
  } cases[] = {
      {"block past INT_MAX", INT_MAX - 5, 100, 0, 100, "##########"},
      {"source far left", 0, 10, INT_MIN, 10, "##########"},
      {"source far right", INT_MIN + 5, INT_MAX, INT_MAX - 3, INT_MAX, "##########"},
      // The block's last four columns lie on the canvas and take the source's last column.
      {"scaled from far left", INT_MIN + 5, INT_MAX, 0, 3, "....######"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fill(canvas.dc(), {0, 0, 10, 10}, kWhite);
    StretchBlt(canvas.dc(), c.x, 0, c.w, 10, source.dc(), c.sx, 0, c.sw, 10, SRCCOPY);
    EXPECT_EQ(RowOf(canvas.dc(), 0, 10, kWhite), c.row);
  }
  BITMAPINFO info{};
  info.bmiHeader.biWidth = 4;
  info.bmiHeader.biHeight = INT_MIN;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
}

}  // namespace
}  // namespace vocabrix
