// Every resource id the program names loads, at the size its users expect.
#include "resources/ResourceIds.h"

#include <gtest/gtest.h>

#include "platform/raster/GdiResource.h"

namespace vocabrix {
namespace {

TEST(ResourcesTest, EveryIconAndBitmapLoads) {
  struct Case {
    int id;
    int size;
  } icons[] = {{IDI_VOCABRIX, 32},  {IDI_FIRST_PAGE, 16}, {IDI_LAST_PAGE, 16}, {IDI_NEXT_PAGE, 16},
               {IDI_PREV_PAGE, 16}, {IDI_SPEAKER, 16},    {IDI_TICKED, 16},    {IDI_UNTICKED, 16},
               {IDI_TEXT_PAGE, 16}, {IDI_OPEN_FOLDER, 16}};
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
  HBITMAP search = LoadBitmap(IDB_SEARCH_BOX);
  BITMAP bm;
  ASSERT_EQ(GetObject(search, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 200);
  EXPECT_EQ(bm.bmHeight, 24);
  DeleteObject(search);
}

}  // namespace
}  // namespace vocabrix
