/*
 * Checks that removing a one-pixel corner from a 10x10 region leaves a complex region with an
 * unchanged bounding box, and that giving the region to a widget masks that corner out.
 */
#include "platform/GdiRegion.h"

#include <gtest/gtest.h>
#include <QWidget>

namespace vocabrix {
namespace {

TEST(RegionTest, DifferenceCutsCornersAndShapesAWidget) {
  HRGN shape = CreateRectRgn(0, 0, 10, 10);
  HRGN corner = CreateRectRgn(0, 0, 1, 1);
  EXPECT_EQ(CombineRgn(shape, shape, corner, RGN_DIFF), COMPLEXREGION);
  EXPECT_FALSE(PtInRegion(shape, 0, 0));
  EXPECT_TRUE(PtInRegion(shape, 1, 0));
  // The right edge is exclusive: a region built from 0 to 10 does not contain x = 10.
  EXPECT_FALSE(PtInRegion(shape, 10, 5));
  RECT box;
  GetRgnBox(shape, &box);
  EXPECT_EQ(box, (RECT{0, 0, 10, 10}));
  DeleteObject(corner);

  QWidget widget;
  widget.resize(10, 10);
  EXPECT_TRUE(SetWindowRgn(&widget, shape, false));  // takes the region over
  EXPECT_FALSE(widget.mask().contains(QPoint(0, 0)));
  EXPECT_TRUE(widget.mask().contains(QPoint(5, 5)));
}

}  // namespace
}  // namespace vocabrix
