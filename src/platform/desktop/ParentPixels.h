// What a control's parent shows under it, as a bitmap of the raster layer: for controls that
// paint the parent's pixels as their own background (the image button, the display control).
//
// The parent is drawn without its children, so that the control (itself a child) does not
// appear in its own background. User-interface thread only.
#pragma once

#include <QSize>

#include "platform/raster/GdiDC.h"

class QWidget;

namespace vocabrix {

// A new 32-bit bitmap of `size` (the caller deletes it) holding what the parent of `widget`
// draws under the widget's rectangle, on `fill` wherever the parent draws nothing; only `fill`
// for a widget without a parent. nullptr when the bitmap cannot be made (an empty size).
HBITMAP CopyParentPixels(const QWidget& widget, QSize size, COLORREF fill);

}  // namespace vocabrix
