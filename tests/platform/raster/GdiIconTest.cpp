// Icons and image loading of the raster layer: mask and colour drawing, alpha icons, the
// disabled look, and the alpha rule of images without an alpha channel.
#include "platform/raster/GdiIcon.h"

#include <climits>

#include <filesystem>

#include <gtest/gtest.h>
#include <QImage>

#include "TestSupport.h"
#include "platform/raster/GdiResource.h"
#include "platform/raster/SysColors.h"

namespace vocabrix {
namespace {

constexpr COLORREF kGray = RGB(200, 200, 200);

// 4 x 2: left half transparent, right half opaque dark red; alpha 128 in the second row when
// `soft` (an alpha icon).
HICON MakeIcon(bool soft) {
  QImage image(4, 2, QImage::Format_ARGB32);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) {
      const int alpha = x < 2 ? 0 : (soft && y == 1 ? 128 : 255);
      image.setPixel(x, y, qRgba(100, 0, 0, alpha));
    }
  }
  return CreateIconFromImage(image, 0, 0);
}

class IconTest : public ::testing::Test {
 protected:
  IconTest() : canvas_(16, 4) { Clear(); }
  void Clear() {
    const RECT all{0, 0, 16, 4};
    FillRect(canvas_.dc(), &all, GdiOwner<HBRUSH>(CreateSolidBrush(kGray)));
  }
  COLORREF At(int x, int y) const { return GetPixel(canvas_.dc(), x, y); }
  BackBuffer canvas_;
};

TEST_F(IconTest, MaskKeepsTheBackgroundAndInfoHandsOutCopies) {
  GdiOwner<HICON> icon(MakeIcon(false));
  ASSERT_NE(icon, nullptr);
  ICONINFO info;
  ASSERT_TRUE(GetIconInfo(icon, &info));
  EXPECT_EQ(info.xHotspot, 2);
  EXPECT_EQ(info.yHotspot, 1);
  BITMAP bm;
  GetObject(info.hbmMask, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  EXPECT_TRUE(DeleteObject(info.hbmMask));
  EXPECT_TRUE(DeleteObject(info.hbmColor));

  DrawIconEx(canvas_.dc(), 1, 1, icon, 0, 0, 0, nullptr, DI_NORMAL);
  EXPECT_EQ(At(1, 1), kGray);
  EXPECT_EQ(At(3, 1), RGB(100, 0, 0));
  EXPECT_EQ(At(4, 2), RGB(100, 0, 0));
  EXPECT_EQ(At(5, 2), kGray);

  const GdiOwner<HICON> copy(CopyIcon(icon));
  icon.Reset();  // the copy has its own bitmaps
  DrawIconEx(canvas_.dc(), 6, 0, copy, 8, 2, 0, nullptr, DI_NORMAL);
  EXPECT_EQ(At(9, 0), kGray);
  EXPECT_EQ(At(10, 0), RGB(100, 0, 0));  // scaled twice as wide
  EXPECT_EQ(At(13, 1), RGB(100, 0, 0));
  EXPECT_EQ(At(14, 1), kGray);
}

TEST_F(IconTest, AlphaIconsAreBlended) {
  const GdiOwner<HICON> icon(MakeIcon(true));
  DrawIconEx(canvas_.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
  EXPECT_EQ(At(0, 1), kGray);
  EXPECT_EQ(At(2, 0), RGB(100, 0, 0));
  EXPECT_EQ(At(2, 1), RGB((100 * 128 + 200 * 127) / 255, 200 * 127 / 255, 200 * 127 / 255));
}

TEST_F(IconTest, DisabledIconIsEmbossedInTheSystemColours) {
  const GdiOwner<HICON> icon(MakeIcon(false));
  DrawState(canvas_.dc(), nullptr, nullptr, icon, 0, 0, 0, 4, 2, DST_ICON | DSS_DISABLED);
  EXPECT_EQ(At(2, 0), GetSysColor(COLOR_3DSHADOW));
  EXPECT_EQ(At(4, 1), GetSysColor(COLOR_3DHILIGHT));  // one pixel down and right
  EXPECT_EQ(At(4, 2), GetSysColor(COLOR_3DHILIGHT));
  EXPECT_EQ(At(1, 0), kGray);
}

// Regression (found by the raster fuzz target): DrawIconEx and DrawState visited every pixel of
// the drawing, on the bitmap or not, with positions added in int: an icon drawn INT_MAX wide
// never finished, and one drawn near INT_MAX overflowed.
TEST_F(IconTest, HugeOrFarOffIconsVisitOnlyTheBitmap) {
  const GdiOwner<HICON> icon(MakeIcon(false));
  // Scaled INT_MAX wide, the icon's opaque half starts INT_MAX / 2 columns in: at x = 8.
  const int x = -(INT_MAX / 2) + 8;
  DrawIconEx(canvas_.dc(), x, -1, icon, INT_MAX, INT_MAX, 0, nullptr, DI_NORMAL);
  EXPECT_EQ(At(7, 0), kGray);
  EXPECT_EQ(At(8, 0), RGB(100, 0, 0));
  EXPECT_EQ(At(15, 3), RGB(100, 0, 0));
  DrawState(canvas_.dc(), nullptr, nullptr, icon, 0, x, -1, INT_MAX, INT_MAX,
            DST_ICON | DSS_DISABLED);
  EXPECT_EQ(At(7, 1), kGray);
  EXPECT_EQ(At(8, 1), GetSysColor(COLOR_3DSHADOW));
  EXPECT_EQ(At(15, 3), GetSysColor(COLOR_3DSHADOW));
  // Near the end of the range nothing lands on the bitmap.
  Clear();
  DrawIconEx(canvas_.dc(), INT_MAX - 1, INT_MAX - 1, icon, 0, 0, 0, nullptr, DI_NORMAL);
  DrawState(canvas_.dc(), nullptr, nullptr, icon, 0, INT_MAX, INT_MAX, 0, 0,
            DST_ICON | DSS_DISABLED);
  for (int y = 0; y < 4; ++y) {
    for (int i = 0; i < 16; ++i) EXPECT_EQ(At(i, y), kGray) << i << ' ' << y;
  }
}

TEST(ImageLoadTest, FilesAndResourcesLoadOrFailCleanly) {
  test::TempDir dir("gdiicon");
  QImage opaque(3, 2, QImage::Format_RGB32);
  opaque.fill(qRgb(1, 2, 3));
  const std::string path = dir.File("opaque.png");
  ASSERT_TRUE(opaque.save(QString::fromStdString(path)));
  const GdiOwner<HBITMAP> bitmap(LoadBitmapFile(path));
  ASSERT_NE(bitmap, nullptr);
  BITMAP bm;
  GetObject(bitmap, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 3);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  // No alpha channel: alpha 0, so drawing code never takes it for an alpha picture.
  BackBuffer probe(3, 2);
  BitBlt(probe.dc(), 0, 0, 3, 2, SelectedDC(nullptr, bitmap), 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(probe.dc(), 2, 1), RGB(1, 2, 3));

  const GdiOwner<HICON> icon(LoadIconFile(path, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE));
  EXPECT_EQ(IconInfo(icon).x_hotspot, GetSystemMetrics(SM_CXICON) / 2);

  // A folder named in GBK (unpacked from a Windows zip): read by its bytes all the same.
  const std::string gbk_folder = dir.File("\xCD\xBC\xC6\xAC");
  std::filesystem::create_directory(gbk_folder);
  std::filesystem::copy_file(path, gbk_folder + "/opaque.png");
  const GdiOwner<HBITMAP> from_gbk_folder(LoadBitmapFile(gbk_folder + "/opaque.png"));
  EXPECT_NE(from_gbk_folder, nullptr);

  EXPECT_EQ(LoadBitmapFile(dir.File("missing.png")), nullptr);
  EXPECT_EQ(LoadBitmap(31999), nullptr);
  EXPECT_EQ(LoadIconImage(31999, 0, 0, LR_DEFAULTCOLOR), nullptr);
}

}  // namespace
}  // namespace vocabrix
