// CEffectPainter's image operations: the effect copy's order, mask against alpha drawing,
// shadows, strip cells and icons.
#include <climits>
#include <cstring>

#include <gtest/gtest.h>
#include <QImage>

#include "drawing/EffectPainter.h"
#include "platform/raster/GdiResource.h"

namespace vocabrix {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGray = RGB(200, 200, 200);
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// A 32-bit bitmap from 0xAARRGGBB pixels, row by row.
HBITMAP MakeBitmap(int w, int h, std::initializer_list<std::uint32_t> pixels) {
  QImage image(w, h, QImage::Format_ARGB32);
  auto it = pixels.begin();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) image.setPixel(x, y, *it++);
  }
  return CreateBitmapFromImage(image);
}

// Fills a size x size canvas gray.
void FillGray(HDC dc, int size) {
  const RECT all{0, 0, size, size};
  FillRect(dc, &all, GdiOwner<HBRUSH>(CreateSolidBrush(kGray)));
}

// The first pixel of an effect copy, 0xAARRGGBB.
std::uint32_t FirstPixel(HBITMAP copy) {
  BITMAP bm;
  GetObject(copy, sizeof bm, &bm);
  std::uint32_t p;
  std::memcpy(&p, bm.bmBits, sizeof p);
  return p;
}

class ImageEffectsTest : public ::testing::Test {
 protected:
  ImageEffectsTest() : canvas_(64, 64) { FillGray(dc(), 64); }
  HDC dc() const { return canvas_.dc(); }
  COLORREF At(int x, int y) const { return GetPixel(dc(), x, y); }

  BackBuffer canvas_;
  CEffectPainter painter_;
};

TEST_F(ImageEffectsTest, EffectCopyAppliesKeyGrayDarkenLightenColorizeThenInvert) {
  const COLORREF effect = RGB(10, 20, 30);
  struct Case {
    const char* name;
    std::uint32_t pixel;  // 0xAARRGGBB
    int flags;
    std::uint32_t expected;
  } cases[] = {
      {"gray", 0x006496C8, ImgGray, 0x008C8C8C},  // 0.587*150 + 0.299*100 + 0.114*200 = 140
      {"gray then darken", 0x006496C8, ImgGray | ImgDarken, 0x00696969},
      {"darken then lighten", 0x006496C8, ImgDarken | ImgLighten, 0x005D8CBB},
      {"lighten caps", 0x00F0F0F0, ImgLighten, 0x00FFFFFF},
      {"colorize wins", 0x006496C8, ImgGray | ImgColorize, 0x000A141E},
      {"invert last", 0x006496C8, ImgColorize | ImgInvert, 0x00F5EBE1},
      {"key is black", 0x00FF00FF, ImgGray | ImgColorize, 0x00000000},
      {"key inverted is white", 0x00FF00FF, ImgInvert, 0x00FFFFFF},
      {"alpha kept, never a key", 0x40FF00FF, ImgInvert, 0x4000FF00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const GdiOwner<HBITMAP> bitmap(MakeBitmap(1, 1, {c.pixel}));
    const GdiOwner<HBITMAP> copy(painter_.MakeEffectCopy(
        bitmap, 1, 1,
        {.use_key = true, .key = kMagenta, .flags = c.flags, .effect_colour = effect}));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(FirstPixel(copy), c.expected);
  }
}

TEST_F(ImageEffectsTest, KeyedBitmapIsMaskedAndAlphaBitmapIsBlended) {
  const GdiOwner<HBITMAP> keyed(MakeBitmap(2, 1, {0x00FF00FF, 0x00102030}));
  painter_.DrawBitmapEffect(dc(), 4, 4, 2, 1, keyed, {.use_key = true, .key = kMagenta});
  EXPECT_FALSE(painter_.alpha_seen());
  EXPECT_EQ(At(4, 4), kGray);
  EXPECT_EQ(At(5, 4), RGB(0x10, 0x20, 0x30));

  // Inverted, the key pixels come out white.
  painter_.DrawBitmapEffect(dc(), 4, 6, 2, 1, keyed,
                            {.use_key = true, .key = kMagenta, .flags = ImgInvert});
  EXPECT_EQ(At(4, 6), kWhite);
  EXPECT_EQ(At(5, 6), RGB(0xEF, 0xDF, 0xCF));

  const GdiOwner<HBITMAP> half(MakeBitmap(1, 1, {0x80000000}));  // black at alpha 128
  painter_.DrawBitmapEffect(dc(), 8, 8, 1, 1, half, {});
  EXPECT_TRUE(painter_.alpha_seen());
  EXPECT_EQ(At(8, 8), RGB(99, 99, 99));  // 200 x (1 - 128/255), truncated
}

TEST_F(ImageEffectsTest, BitmapIsScaledToTheRequestedSize) {
  const GdiOwner<HBITMAP> two(MakeBitmap(2, 1, {0x00FF0000, 0x000000FF}));
  painter_.DrawBitmapEffect(dc(), 0, 0, 4, 2, two, {});
  EXPECT_EQ(At(1, 1), RGB(255, 0, 0));
  EXPECT_EQ(At(2, 0), RGB(0, 0, 255));
  EXPECT_EQ(At(4, 0), kGray);
}

TEST_F(ImageEffectsTest, ShadowRequestWithoutShadowFlagsOnlyMovesThePicture) {
  const GdiOwner<HBITMAP> dot(MakeBitmap(1, 1, {0x00000000}));
  painter_.DrawBitmapEffect(dc(), 10, 10, 1, 1, dot,
                            {.shadow = true, .dx = 3, .dy = 2, .blur_width = 5, .blur_height = 5});
  EXPECT_EQ(At(10, 10), kGray);
  EXPECT_EQ(At(13, 12), RGB(0, 0, 0));
}

// Regression (found by the raster fuzz target): the shadow request moved the picture (or its
// shadow) by adding the offset in int, so INT_MAX + INT_MAX wrapped around to -2 and the picture
// drawn far off the bitmap came out at its left edge.
TEST_F(ImageEffectsTest, ShadowOffsetsBeyondTheIntRangeStayOffTheBitmap) {
  const GdiOwner<HBITMAP> black(MakeBitmap(4, 1, {0, 0, 0, 0}));
  painter_.DrawBitmapEffect(dc(), INT_MAX, 10, 4, 1, black, {.shadow = true, .dx = INT_MAX});
  painter_.DrawBitmapEffect(dc(), INT_MAX, 12, 4, 1, black,
                            {.flags = ImgShadow, .shadow = true, .dx = INT_MAX});
  painter_.DrawBitmapEffect(dc(), INT_MIN, 14, 4, 1, black,
                            {.flags = ImgSoftShadow, .shadow = true, .dx = INT_MIN});
  for (int y : {10, 12, 14}) {
    for (int x : {0, 1, 2}) EXPECT_EQ(At(x, y), kGray) << x << ' ' << y;
  }
}

TEST_F(ImageEffectsTest, HardShadowDarkensByTheBlueOfTheShadowColour) {
  const GdiOwner<HBITMAP> square(
      MakeBitmap(2, 2, {0x00FF00FF, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF}));
  painter_.DrawBitmapEffect(dc(), 10, 10, 2, 2, square,
                            {.use_key = true,
                             .key = kMagenta,
                             .flags = ImgShadow,
                             .effect_colour = RGB(255, 0, 128),
                             .shadow = true,
                             .dx = 1,
                             .dy = 1});
  EXPECT_EQ(At(12, 12), RGB(100, 100, 100));  // shadow only: 200 x 128 / 255
  EXPECT_EQ(At(11, 11), kWhite);              // the picture on top of its shadow
  EXPECT_EQ(At(10, 10), kGray);               // key pixel, and no shadow cast there
  EXPECT_EQ(At(11, 10), kWhite);
}

TEST_F(ImageEffectsTest, SoftShadowWindowIsMadeOdd) {
  // A fully black shadow image: shrunk by the window and blurred back out. At the corner the
  // 5 x 5 window holds one black pixel of 25.
  const GdiOwner<HBITMAP> black(CreateCompatibleBitmap(nullptr, 16, 16));  // starts black
  for (int bw : {4, 5}) {
    SCOPED_TRACE(bw);
    BackBuffer canvas(16, 16);
    FillGray(canvas.dc(), 16);
    painter_.DrawShadow(canvas.dc(), 0, 0, 16, 16, black, true, bw, bw);
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), RGB(192, 192, 192));  // 200 x 24 / 25
    EXPECT_EQ(GetPixel(canvas.dc(), 8, 8), RGB(0, 0, 0));
  }
}

// Regression: the padded rows of the blur were width + bw - 1 long, which overflowed for a window
// near INT_MAX, and each row summed bw positions first.
TEST_F(ImageEffectsTest, SoftShadowWithAHugeWindowStaysInRange) {
  const GdiOwner<HBITMAP> black(CreateCompatibleBitmap(nullptr, 16, 16));
  BackBuffer canvas(16, 16);
  FillGray(canvas.dc(), 16);
  // The picture cannot be shrunk into a window larger than itself, so nothing is cast.
  painter_.DrawShadow(canvas.dc(), 0, 0, 16, 16, black, true, INT_MAX - 1, INT_MAX);
  EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), kGray);
  EXPECT_EQ(GetPixel(canvas.dc(), 8, 8), kGray);
}

// Regression (found by the raster fuzz target): on a DC holding a monochrome bitmap the work
// bitmap of a picture 65536 x 32768 was monochrome too, small enough to be made (256 MiB), and
// the picture was stretched into it pixel by pixel before its 32-bit effect copies were refused.
TEST_F(ImageEffectsTest, PicturesTooLargeForTheEffectCopiesAreNotStretchedFirst) {
  const GdiOwner<HBITMAP> mono(CreateBitmap(8, 8, 1, 1, nullptr));
  const SelectedDC mono_dc(nullptr, mono);
  SetPixel(mono_dc, 0, 0, kWhite);
  const GdiOwner<HBITMAP> black(CreateCompatibleBitmap(nullptr, 2, 2));
  painter_.DrawBitmapEffect(mono_dc, 0, 0, 1 << 16, 1 << 15, black, {});
  const GdiOwner<HICON> icon(LoadIconImage(9002, 0, 0, LR_DEFAULTCOLOR));
  painter_.DrawIconEffect(mono_dc, 0, 0, 1 << 16, 1 << 15, icon, {});
  EXPECT_EQ(GetPixel(mono_dc, 0, 0), kWhite);  // nothing drawn
  EXPECT_FALSE(BitmapFits(1 << 16, 1 << 15, 32));
  EXPECT_TRUE(BitmapFits(1 << 16, 1 << 15, 1));

  // Regression (found by the raster fuzz target, which spent 20 minutes on it): an icon
  // stretched to 32767 x 40000 had its monochrome mask (160 MiB, allowed) stretched pixel by
  // pixel before the colour bitmap (5 GiB) was refused; a monochrome icon had both.
  EXPECT_EQ(CEffectPainter::StretchIcon(icon, 32767, 40000), nullptr);
  ICONINFO mono_info{true, 8, 8, CreateBitmap(16, 16, 1, 1, nullptr),
                     CreateBitmap(16, 16, 1, 1, nullptr)};
  const GdiOwner<HICON> mono_icon(CreateIconIndirect(&mono_info));
  DeleteObject(mono_info.hbmMask);
  DeleteObject(mono_info.hbmColor);
  ASSERT_NE(mono_icon, nullptr);
  EXPECT_EQ(CEffectPainter::StretchIcon(mono_icon, 32767, 32767), nullptr);
}

TEST_F(ImageEffectsTest, StripCellsAreNumberedRowByRow) {
  // 100 x 64 strip of 32-pixel cells: 3 columns, 2 rows; cell i is coloured i + 1.
  QImage image(100, 64, QImage::Format_RGB32);
  image.fill(0xFFFFFFFF);
  for (int i = 0; i < 6; ++i) {
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) image.setPixel(32 * (i % 3) + x, 32 * (i / 3) + y, i + 1);
    }
  }
  const GdiOwner<HBITMAP> strip(CreateBitmapFromImage(image));
  painter_.DrawStripCell(dc(), 0, 0, 8, 8, strip, 3, {32, 32}, {});
  EXPECT_EQ(At(4, 4), RGB(0, 0, 4));
  for (int index : {6, -1}) {
    painter_.DrawStripCell(dc(), 20, 0, 8, 8, strip, index, {32, 32}, {});
  }
  painter_.DrawStripCell(dc(), 20, 0, 8, 8, strip, 0, {0, 32}, {});
  EXPECT_EQ(At(24, 4), kGray);
}

TEST_F(ImageEffectsTest, IconsDrawThroughTheirMask) {
  // 16 x 16, a blue square from 4 to 11.
  const GdiOwner<HICON> icon(LoadIconImage(9002, 0, 0, LR_DEFAULTCOLOR));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(CEffectPainter::GetIconSize(icon).cx, 16);

  painter_.DrawIconEffect(dc(), 0, 0, 16, 16, icon, {});
  EXPECT_EQ(At(0, 0), kGray);
  EXPECT_EQ(At(4, 4), RGB(0, 0, 255));
  EXPECT_FALSE(painter_.alpha_seen());

  painter_.DrawIconEffect(dc(), 20, 0, 32, 32, icon,
                          {.flags = ImgColorize, .effect_colour = RGB(0, 200, 0)});
  EXPECT_EQ(At(20 + 7, 7), kGray);  // scaled: the square covers 8..23
  EXPECT_EQ(At(20 + 8, 8), RGB(0, 200, 0));
  EXPECT_EQ(At(20 + 23, 23), RGB(0, 200, 0));
  EXPECT_EQ(At(20 + 24, 24), kGray);

  const GdiOwner<HICON> big(CEffectPainter::StretchIcon(icon, 24, 12));
  EXPECT_EQ(CEffectPainter::GetIconSize(big).cx, 24);
  EXPECT_EQ(CEffectPainter::GetIconSize(big).cy, 12);
}

}  // namespace
}  // namespace vocabrix
