/*
 * Checks that a region handed to a widget becomes its mask with the cut corner left out, and that
 * a null region clears the mask again.
 */
#include "platform/desktop/WindowRegion.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace vocabrix {
namespace {

TEST(WindowRegion, ShapesAWidgetAndTakesTheRegionOver) {
  HRGN shape = CreateRectRgn(0, 0, 10, 10);
  HRGN corner = CreateRectRgn(0, 0, 1, 1);
  CombineRgn(shape, shape, corner, RGN_DIFF);
  DeleteObject(corner);

  QWidget widget;
  widget.resize(10, 10);
  EXPECT_TRUE(SetWindowRgn(&widget, shape, false));  // takes the region over (ASan: no leak)
  EXPECT_FALSE(widget.mask().contains(QPoint(0, 0)));
  EXPECT_TRUE(widget.mask().contains(QPoint(5, 5)));
  EXPECT_TRUE(SetWindowRgn(&widget, nullptr, false));
  EXPECT_TRUE(widget.mask().isEmpty());
}

}  // namespace
}  // namespace vocabrix
