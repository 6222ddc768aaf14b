// A region of the raster layer as a window's shape: outside it the window is neither drawn nor
// hit by the mouse.
#pragma once

#include "platform/raster/GdiRegion.h"

class QWidget;

namespace vocabrix {

// Gives the widget the region's shape (QWidget::setMask) and takes the region over; nullptr
// removes the shape. The redraw flag asks for a repaint.
bool SetWindowRgn(QWidget* widget, HRGN region, bool redraw);

}  // namespace vocabrix
