// CDibSurface and the bitmap helpers: layout of the block, palette operations, the colour table
// snapshot at the first draw, and tiling past the edge.
#include "drawing/DibSurface.h"

#include <climits>

#include <gtest/gtest.h>

#include "drawing/BitmapHelpers.h"

namespace vocabrix {
namespace {

TEST(DibSurfaceTest, StrideAndPaletteFollowTheDepth) {
  struct Case {
    const char* name;
    int bits;
    int stride;
    int palette;
  } cases[] = {{"1 bit", 1, 4, 2},
               {"4 bits", 4, 8, 16},
               {"8 bits", 8, 12, 256},
               {"24 bits", 24, 32, 0},
               {"32 bits", 32, 40, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDibSurface surface;
    std::uint8_t* block = surface.Create(10, 3, c.bits);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(surface.Stride(), c.stride);
    EXPECT_EQ(surface.PaletteSize(), c.palette);
    EXPECT_EQ(surface.Bits(), block + 40 + 4 * c.palette);
    BITMAPINFOHEADER header;
    std::memcpy(&header, block, sizeof header);
    EXPECT_EQ(header.biSize, 40u);
    EXPECT_EQ(header.biHeight, 3);
    EXPECT_EQ(header.biSizeImage, static_cast<std::uint32_t>(3 * c.stride));
  }
  CDibSurface bad;
  EXPECT_EQ(bad.Create(-1, 3, 8), nullptr);
  EXPECT_EQ(bad.Bits(), nullptr);
}

TEST(DibSurfaceTest, PixelIndexCountsRowsFromTheTop) {
  CDibSurface surface;
  surface.Create(10, 3, 8);
  surface.SetPixelIndex(0, 0, 7);
  surface.SetPixelIndex(9, 2, 9);
  surface.SetPixelIndex(10, 0, 1);  // outside: ignored
  surface.SetPixelIndex(0, -1, 1);
  EXPECT_EQ(surface.Bits()[2 * 12], 7);  // first byte of the last row in memory
  EXPECT_EQ(surface.Bits()[9], 9);
  int nonzero = 0;
  for (int i = 0; i < 36; ++i) nonzero += surface.Bits()[i] != 0;
  EXPECT_EQ(nonzero, 2);

  CDibSurface deep;
  deep.Create(10, 3, 24);
  deep.SetPixelIndex(0, 0, 7);  // no palette: nothing happens
  EXPECT_EQ(deep.Bits()[2 * 32], 0);
}

// Regression: Create multiplied the stride by the height in 64 bits, which wraps for a width
// times height beyond 2^61, so a 1073741825 x 2147483647 surface passed the size check.
TEST(DibSurfaceTest, HugeAreaIsRefusedNotWrapped) {
  CDibSurface surface;
  for (int bits : {1, 4, 8, 24, 32}) {
    SCOPED_TRACE(bits);
    EXPECT_EQ(surface.Create(1073741825, INT_MAX, bits), nullptr);
    EXPECT_EQ(surface.Create(INT_MAX, INT_MAX, bits), nullptr);
    EXPECT_EQ(surface.Bits(), nullptr);
  }
}

// Regression: SetPixelIndex took x up to the width on 1- and 4-bit surfaces, whose rows hold
// fewer bytes than pixels: it wrote into the next row, and past the block from the top row.
TEST(DibSurfaceTest, PixelIndexStaysInsideTheRowBelowEightBits) {
  struct Case {
    const char* name;
    int bits;
    int stride;
  } cases[] = {{"1 bit", 1, 8}, {"4 bits", 4, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDibSurface surface;
    ASSERT_NE(surface.Create(40, 2, c.bits), nullptr);
    ASSERT_EQ(surface.Stride(), c.stride);
    for (int x = 0; x < 40; ++x) surface.SetPixelIndex(x, 0, 0xCD);  // the last row in memory
    for (int x = 0; x < 40; ++x) surface.SetPixelIndex(x, 1, 0xAB);  // the first row in memory
    const std::uint8_t* bits = surface.Bits();
    for (int i = 0; i < c.stride; ++i) {
      EXPECT_EQ(bits[i], 0xAB) << i;
      EXPECT_EQ(bits[c.stride + i], 0xCD) << i;
    }
  }
}

TEST(DibSurfaceTest, PaletteEntriesAndTint) {
  CDibSurface surface;
  surface.Create(2, 2, 8);
  surface.SetPaletteEntry(257, 10, 20, 30);  // the index is taken as a byte
  EXPECT_EQ(surface.PaletteEntry(1).rgbRed, 10);
  EXPECT_EQ(surface.PaletteEntry(1).rgbBlue, 30);
  surface.SetPaletteEntry(2, 200, 100, 0);

  surface.TintPalette(RGB(0, 0, 255), 0);
  EXPECT_EQ(surface.PaletteEntry(2).rgbRed, 200);
  surface.TintPalette(RGB(0, 0, 255), 50);
  EXPECT_EQ(surface.PaletteEntry(2).rgbRed, 100);
  EXPECT_EQ(surface.PaletteEntry(2).rgbGreen, 50);
  EXPECT_EQ(surface.PaletteEntry(2).rgbBlue, 127);
  surface.TintPalette(RGB(0, 0, 255), 250);  // counts as 100
  for (int i : {0, 1, 2, 255}) {
    EXPECT_EQ(surface.PaletteEntry(i).rgbBlue, 255);
    EXPECT_EQ(surface.PaletteEntry(i).rgbRed, 0);
  }
}

TEST(DibSurfaceTest, SecondDrawShowsNewPixelsButTheFirstColourTable) {
  BackBuffer canvas(4, 2);
  CDibSurface surface;
  surface.Create(2, 1, 8);
  surface.SetPaletteEntry(0, 255, 0, 0);
  surface.SetPaletteEntry(1, 0, 255, 0);
  surface.Draw(canvas.dc(), 1, 1);
  EXPECT_EQ(GetPixel(canvas.dc(), 1, 1), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(canvas.dc(), 0, 1), RGB(0, 0, 0));

  surface.SetPaletteEntry(0, 0, 0, 255);  // too late for this section
  surface.SetPixelIndex(1, 0, 1);
  surface.Draw(canvas.dc(), 1, 1);
  EXPECT_EQ(GetPixel(canvas.dc(), 1, 1), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(canvas.dc(), 2, 1), RGB(0, 255, 0));

  surface.Create(2, 1, 8);  // a new Create takes the new table at its first draw
  surface.SetPaletteEntry(0, 0, 0, 255);
  surface.Draw(canvas.dc(), 1, 1);
  EXPECT_EQ(GetPixel(canvas.dc(), 1, 1), RGB(0, 0, 255));
}

TEST(BitmapHelpersTest, TilesReachPastTheRightEdge) {
  CBitmap bitmap;
  ASSERT_EQ(LoadBitmapResource(bitmap, 9001), 1);  // 30 x 20, red first column on green
  EXPECT_EQ(GetBitmapExtent(bitmap).cx, 30);
  EXPECT_EQ(GetBitmapExtent(bitmap).cy, 20);
  BackBuffer canvas(140, 50);
  TileBitmapRect(bitmap, canvas.dc(), 0, 0, 100, 30);
  for (int x : {0, 30, 60, 90}) EXPECT_EQ(GetPixel(canvas.dc(), x, 0), RGB(255, 0, 0)) << x;
  EXPECT_EQ(GetPixel(canvas.dc(), 119, 39), RGB(0, 128, 0));  // 20 pixels past the right edge
  EXPECT_EQ(GetPixel(canvas.dc(), 120, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(canvas.dc(), 0, 40), RGB(0, 0, 0));

  BlitBitmapAt(bitmap, canvas.dc(), 125, 45);
  EXPECT_EQ(GetPixel(canvas.dc(), 125, 49), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(canvas.dc(), 139, 45), RGB(0, 128, 0));

  // Regression: a rectangle spanning the whole int range stepped past INT_MAX and never ended.
  // 2^31 is 8 more than a multiple of 30, so the tiles on the canvas start at -8, 22, 52, ...
  TileBitmapRect(bitmap, canvas.dc(), INT_MIN, 0, INT_MAX, 20);
  for (int x : {22, 52, 82, 112}) EXPECT_EQ(GetPixel(canvas.dc(), x, 0), RGB(255, 0, 0)) << x;
  EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), RGB(0, 128, 0));

  EXPECT_EQ(LoadBitmapResource(bitmap, 4242), 0);  // missing: the object ends empty
  EXPECT_EQ(GetBitmapExtent(bitmap).cx, 0);
  TileBitmapRect(bitmap, canvas.dc(), 0, 0, 100, 30);  // draws nothing, does not loop
}

}  // namespace
}  // namespace vocabrix
