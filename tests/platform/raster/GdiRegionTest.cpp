/*
 * Checks that cutting a one-pixel corner from a 10 x 10 region yields a complex region without
 * that pixel, while its bounding box stays whole.
 */
#include "platform/raster/GdiRegion.h"

#include <gtest/gtest.h>

namespace vocabrix {
namespace {

TEST(RegionTest, DifferenceCutsCorners) {
  const GdiOwner<HRGN> shape(CreateRectRgn(0, 0, 10, 10));
  const GdiOwner<HRGN> corner(CreateRectRgn(0, 0, 1, 1));
  EXPECT_EQ(CombineRgn(shape, shape, corner, RGN_DIFF), COMPLEXREGION);
  EXPECT_FALSE(PtInRegion(shape, 0, 0));
  EXPECT_TRUE(PtInRegion(shape, 1, 0));
  // The right edge is exclusive: x = 10 lies outside a region whose right is 10.
  EXPECT_FALSE(PtInRegion(shape, 10, 5));
  RECT box;
  GetRgnBox(shape, &box);
  EXPECT_EQ(box, (RECT{0, 0, 10, 10}));
}

}  // namespace
}  // namespace vocabrix
