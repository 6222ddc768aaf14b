// The raster layer at a scale above 1 (a high-density screen): logical coordinates drawn as
// blocks of pixels, text at the scaled size, blits between scales, and the bridges to Qt.
#include "platform/raster/Gdi.h"

#include <cstring>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>

#include "PixelProbe.h"
#include "platform/raster/GdiResource.h"
#include "platform/raster/GdiText.h"

namespace vocabrix {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kTeal = RGB(0, 128, 128);

void Fill(HDC dc, RECT r, COLORREF c) {
  FillRect(dc, &r, GdiOwner<HBRUSH>(CreateSolidBrush(c)));
}

// The image enlarged `scale` times, each pixel becoming a block.
QImage Blocks(const QImage& image, int scale) {
  QImage out(image.size() * scale, QImage::Format_RGB32);
  for (int y = 0; y < out.height(); ++y) {
    for (int x = 0; x < out.width(); ++x) out.setPixel(x, y, image.pixel(x / scale, y / scale));
  }
  return out;
}

// Where two images differ, as the box of the differing pixels; empty when they have the same
// size and pixels.
std::string FirstDifference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return "sizes differ";
  const QRect box = test::DiffBox(a, b);
  if (box.isEmpty()) return {};
  return std::to_string(box.left()) + "," + std::to_string(box.top()) + " to " +
         std::to_string(box.right()) + "," + std::to_string(box.bottom());
}

QRect InkBox(const QImage& image) {
  return test::InkBox(image, qRgb(255, 255, 255));
}

// A 4 x 4 picture of 1 x 1 squares in four colours, its top-left pixel transparent.
QImage Checker() {
  QImage image(4, 4, QImage::Format_ARGB32);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      image.setPixel(x, y, (x + y) % 2 ? qRgb(200, 40, 40) : qRgb(40, 40, 200 - 40 * y));
    }
  }
  image.setPixel(0, 0, qRgba(0, 0, 0, 0));
  return image;
}

TEST(ScaleTest, RatiosDrawAtTheNextWholeScale) {
  struct Case {
    double ratio;
    int scale;
  } cases[] = {{0.5, 1}, {1.0, 1},       {1.0 + 1e-9, 1}, {1.25, 2}, {1.5, 2},
               {2.0, 2}, {2.0000001, 2}, {2.5, 3},        {3.0, 3},  {100.0, kMaxScale}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ratio);
    EXPECT_EQ(ScaleForRatio(c.ratio), c.scale);
  }
}

// Everything but text, drawn at scale 2, is the scale-1 drawing with each pixel a 2 x 2 block:
// the same figures in logical pixels, lines and frames twice as thick in pixels. (Stretches by
// whole factors: others pick their nearest pixels at the finer grid of the scaled bitmap.)
TEST(ScaleTest, DrawingAtScaleTwoIsTheLogicalDrawingInBlocks) {
  const GdiOwner<HICON> icon(CreateIconFromImage(Checker(), 0, 0));
  const GdiOwner<HBITMAP> picture(CreateBitmapFromImage(Checker()));
  struct Case {
    const char* name;
    std::function<void(HDC)> draw;
  };
  const Case cases[] = {
      {"fill and frame",
       [](HDC dc) {
         Fill(dc, {2, 3, 9, 7}, kTeal);
         const RECT frame{10, 1, 17, 9};
         FrameRect(dc, &frame, GdiOwner<HBRUSH>(CreateSolidBrush(RGB(255, 0, 0))));
       }},
      {"thin, dashed and diagonal lines",
       [](HDC dc) {
         const GdiOwner<HPEN> dash(CreatePen(PS_DASHDOT, 1, kTeal));
         Selection<HPEN> pen(dc, dash);
         SetBkColor(dc, RGB(255, 255, 0));
         MoveToEx(dc, 0, 1, nullptr);
         LineTo(dc, 30, 1);
         pen.Switch(GetStockObject(BLACK_PEN));
         MoveToEx(dc, 1, 3, nullptr);
         LineTo(dc, 12, 9);
       }},
      {"wide pen and rectangle",
       [](HDC dc) {
         const GdiOwner<HPEN> wide(CreatePen(PS_SOLID, 5, kTeal));
         Selection<HPEN> pen(dc, wide);
         MoveToEx(dc, 3, 2, nullptr);
         LineTo(dc, 3, 9);
         LineTo(dc, 9, 4);
         pen.Switch(GetStockObject(BLACK_PEN));
         const GdiOwner<HBRUSH> brush(CreateSolidBrush(RGB(250, 200, 0)));
         Selection<HBRUSH> fill(dc, brush);
         Rectangle(dc, 14, 2, 22, 8);
       }},
      {"pixels and pattern blits",
       [](HDC dc) {
         SetPixel(dc, 5, 5, kTeal);
         SetPixel(dc, 6, 5, RGB(255, 0, 0));
         PatBlt(dc, 8, 2, 6, 4, DSTINVERT);
         PatBlt(dc, 20, 6, 3, 3, BLACKNESS);
       }},
      {"icons, normal and disabled",
       [&icon](HDC dc) {
         DrawIconEx(dc, 1, 1, icon, 0, 0, 0, nullptr, DI_NORMAL);
         DrawIconEx(dc, 7, 1, icon, 8, 8, 0, nullptr, DI_NORMAL);
         DrawState(dc, nullptr, nullptr, icon, 0, 18, 2, 0, 0, DST_ICON | DSS_DISABLED);
       }},
      {"blits and stretches of a scale-1 bitmap",
       [&picture](HDC dc) {
         const SelectedDC source(nullptr, picture);
         BitBlt(dc, 1, 1, 4, 4, source, 0, 0, SRCCOPY);
         BitBlt(dc, 7, 2, 3, 3, source, 1, 1, SRCAND);
         StretchBlt(dc, 12, 1, 8, 8, source, 0, 0, 4, 4, SRCCOPY);
       }},
  };
  constexpr int kWidth = 32, kHeight = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BackBuffer logical(kWidth, kHeight), scaled(kWidth, kHeight, 2.0);
    for (const BackBuffer* buffer : {&logical, &scaled}) {
      Fill(buffer->dc(), {0, 0, kWidth, kHeight}, kWhite);
      c.draw(buffer->dc());
    }
    EXPECT_FALSE(InkBox(logical.Image()).isEmpty());
    EXPECT_EQ(FirstDifference(scaled.Image(), Blocks(logical.Image(), 2)), "");
  }
}

// Text is drawn with the font at twice its pixel size: the same extents and metrics, twice the
// ink in pixels, with edges finer than a logical pixel.
TEST(ScaleTest, TextIsRasterisedAtTheScaledSize) {
  for (const char* face : {"宋体", "Verdana"}) {
    SCOPED_TRACE(face);
    LOGFONT lf;
    lf.lfHeight = -12;
    std::strcpy(lf.lfFaceName, face);
    const GdiOwner<HFONT> font(CreateFontIndirect(&lf));
    const char* text = "词库 Word";
    SIZE extents[2];
    QImage images[2];
    int index = 0;
    for (double ratio : {1.0, 2.0}) {
      BackBuffer buffer(90, 20, ratio);
      Fill(buffer.dc(), {0, 0, 90, 20}, kWhite);
      const Selection<HFONT> selected(buffer.dc(), font.handle());
      SetBkMode(buffer.dc(), TRANSPARENT);
      TextOut(buffer.dc(), 4, 3, text, -1);
      GetTextExtentPoint32(buffer.dc(), text, -1, &extents[index]);
      images[index++] = buffer.Image();
    }
    EXPECT_EQ(extents[0].cx, extents[1].cx);
    EXPECT_EQ(extents[0].cy, extents[1].cy);
    ASSERT_EQ(images[1].size(), QSize(180, 40));
    const QRect ink = InkBox(images[0]), ink2 = InkBox(images[1]);
    ASSERT_FALSE(ink.isEmpty());
    // Where the logical text is, within a pixel of the scaled drawing.
    EXPECT_NEAR(ink2.left(), 2 * ink.left(), 2);
    EXPECT_NEAR(ink2.top(), 2 * ink.top(), 2);
    EXPECT_NEAR(ink2.right(), 2 * ink.right() + 1, 3);
    EXPECT_NEAR(ink2.bottom(), 2 * ink.bottom() + 1, 3);
    // Not an enlarged picture: many blocks of the ink hold more than one colour.
    EXPECT_GT(test::MixedBlocks(images[1], ink2), 20);
  }
}

// Between bitmaps of the same scale a blit copies the pixels one for one (the detail of scaled
// text survives); a compatible bitmap takes the scale of its DC.
TEST(ScaleTest, BlitsBetweenEqualScalesCopyEveryPixel) {
  BackBuffer source(40, 20, 2.0);
  Fill(source.dc(), {0, 0, 40, 20}, kWhite);
  SetBkMode(source.dc(), TRANSPARENT);
  TextOut(source.dc(), 2, 2, "Ab", -1);
  const GdiOwner<HBITMAP> copy(CreateCompatibleBitmap(source.dc(), 44, 24));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(GetBitmapScale(copy), 2);
  BITMAP bm;
  ASSERT_NE(GetObject(copy, sizeof bm, &bm), 0);
  EXPECT_EQ(bm.bmWidth, 44);
  EXPECT_EQ(bm.bmHeight, 24);
  const SelectedDC target(source.dc(), copy);
  EXPECT_EQ(GetDeviceScale(target), 2);
  EXPECT_EQ(GetDeviceCaps(target, HORZRES), 44);
  BitBlt(target, 3, 1, 40, 20, source.dc(), 0, 0, SRCCOPY);
  const QImage from = source.Image(), to = BitmapToImage(copy);
  EXPECT_EQ(FirstDifference(to.copy(6, 2, 80, 40), from), "");
  EXPECT_GT(test::MixedBlocks(to, QRect(6, 2, 80, 40)), 0);
}

TEST(ScaleTest, BackBufferAndImagesCarryTheDevicePixelRatio) {
  BackBuffer buffer(5, 4, 2.0);
  EXPECT_EQ(buffer.scale(), 2);
  EXPECT_EQ(GetDeviceCaps(buffer.dc(), HORZRES), 5);
  Fill(buffer.dc(), {0, 0, 5, 4}, kWhite);
  Fill(buffer.dc(), {1, 1, 3, 3}, kTeal);
  const QImage image = buffer.Image();
  EXPECT_EQ(image.size(), QSize(10, 8));
  EXPECT_EQ(image.devicePixelRatio(), 2.0);

  // Painted on a device of that ratio: the pixels one for one, a part only where it lies.
  QImage target(10, 8, QImage::Format_RGB32);
  target.setDevicePixelRatio(2.0);
  target.fill(Qt::black);
  {
    QPainter painter(&target);
    buffer.PaintPartTo(painter, QRect(1, 1, 1, 2));
  }
  EXPECT_EQ(target.pixel(1, 1), qRgb(0, 0, 0));
  EXPECT_EQ(target.pixel(2, 2), qRgb(0, 128, 128));
  EXPECT_EQ(target.pixel(3, 5), qRgb(0, 128, 128));
  EXPECT_EQ(target.pixel(4, 2), qRgb(0, 0, 0));
  {
    QPainter painter(&target);
    buffer.PaintTo(painter);
  }
  EXPECT_EQ(FirstDifference(target, image), "");

  // Back into a bitmap: the ratio becomes the scale; a fractional one is resampled to the next
  // whole scale at the same logical size.
  const GdiOwner<HBITMAP> back(CreateBitmapFromImage(image));
  EXPECT_EQ(GetBitmapScale(back), 2);
  EXPECT_EQ(FirstDifference(BitmapToImage(back), image), "");
  QImage fractional(15, 6, QImage::Format_RGB32);
  fractional.fill(Qt::white);
  fractional.setDevicePixelRatio(1.5);
  const GdiOwner<HBITMAP> resampled(CreateBitmapFromImage(fractional));
  BITMAP bm;
  GetObject(resampled, sizeof bm, &bm);
  EXPECT_EQ(GetBitmapScale(resampled), 2);
  EXPECT_EQ(bm.bmWidth, 10);
  EXPECT_EQ(bm.bmHeight, 4);

  // An icon from an image of ratio 2 keeps its logical size.
  QImage picture = Blocks(Checker(), 2).convertToFormat(QImage::Format_ARGB32);
  picture.setDevicePixelRatio(2.0);
  const GdiOwner<HICON> icon(CreateIconFromImage(picture, 0, 0));
  const IconInfo info(icon);
  ASSERT_TRUE(info.ok());
  EXPECT_EQ(info.x_hotspot, 2);
  EXPECT_EQ(GetBitmapScale(info.colour), 2);
  EXPECT_EQ(GetBitmapScale(info.mask), 2);
}

}  // namespace
}  // namespace vocabrix
