// Every resource id the program names loads, at the size its users expect; the skin's corners
// carry the magenta pixels that round the main window.
#include "resources/ResourceIds.h"

#include <gtest/gtest.h>

#include "platform/raster/Gdi.h"
#include "platform/raster/GdiDC.h"
#include "platform/raster/GdiResource.h"

namespace vocabrix {
namespace {

TEST(ResourcesTest, EveryIconLoadsAtItsSize) {
  struct Case {
    int id;
    int size;
  } icons[] = {{IDI_VOCABRIX, 32},     {IDI_WORD_LIBRARY, 16}, {IDI_SPONSOR, 16},
               {IDI_STUDY, 16},        {IDI_FIRST_PAGE, 16},   {IDI_LAST_PAGE, 16},
               {IDI_NEXT_PAGE, 16},    {IDI_PREV_PAGE, 16},    {IDI_SPEAKER, 16},
               {IDI_HIDE_TO_TRAY, 16}, {IDI_TICKED, 16},       {IDI_UNTICKED, 16},
               {IDI_TEXT_PAGE, 16},    {IDI_OPEN_FOLDER, 16}};
  for (const Case& c : icons) {
    SCOPED_TRACE(c.id);
    HICON icon = LoadIconImage(c.id, 0, 0, LR_DEFAULTCOLOR);
    ICONINFO info;
    ASSERT_TRUE(GetIconInfo(icon, &info));
    EXPECT_EQ(2 * info.xHotspot, c.size);
    EXPECT_EQ(2 * info.yHotspot, c.size);
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    DestroyIcon(icon);
  }
}

// The skin's bands must agree: the views' area and the tiling are computed from the corners'
// heights and the edges' widths. A corner has its outermost pixel (x, y) magenta; other bitmaps
// give -1.
TEST(ResourcesTest, EveryBitmapLoadsAtItsSize) {
  const COLORREF magenta = RGB(255, 0, 255);
  struct Case {
    int id;
    int width, height;
    int cut_x, cut_y;
  } bitmaps[] = {{IDB_SKIN_TOP_LEFT, 30, 30, 0, 0},   {IDB_SKIN_TOP, 16, 30, -1, -1},
                 {IDB_SKIN_TOP_RIGHT, 30, 30, 29, 0}, {IDB_SKIN_LEFT, 6, 16, -1, -1},
                 {IDB_SKIN_RIGHT, 6, 16, -1, -1},     {IDB_SKIN_BOTTOM_LEFT, 30, 26, 0, 25},
                 {IDB_SKIN_BOTTOM, 16, 26, -1, -1},   {IDB_SKIN_BOTTOM_RIGHT, 30, 26, 29, 25},
                 {IDB_SEARCH_BOX, 168, 24, -1, -1},   {IDB_ABOUT, 300, 100, -1, -1}};
  HDC dc = CreateCompatibleDC(nullptr);
  for (const Case& c : bitmaps) {
    SCOPED_TRACE(c.id);
    HBITMAP bitmap = LoadBitmap(c.id);
    BITMAP bm;
    ASSERT_EQ(GetObject(bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, c.width);
    EXPECT_EQ(bm.bmHeight, c.height);
    if (c.cut_x >= 0) {
      HBITMAP old = SelectObject(dc, bitmap);
      EXPECT_EQ(GetPixel(dc, c.cut_x, c.cut_y), magenta);
      SelectObject(dc, old);
    }
    DeleteObject(bitmap);
  }
  DeleteDC(dc);
}

}  // namespace
}  // namespace vocabrix
