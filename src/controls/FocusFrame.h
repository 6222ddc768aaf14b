// The focus frame of the program's own controls: a one-pixel frame just inside a control's edge,
// in the system's highlight colour (GetSysColor(COLOR_HIGHLIGHT)), drawn while the control has
// the keyboard focus, so that a learner working without the mouse sees where the keys go. The
// image button and the search box draw it through the raster layer into their back buffers; the
// grid, which paints with Qt, draws the same frame with a QPainter.
#pragma once

#include <QColor>
#include <QRect>

#include "platform/raster/Gdi.h"

class QPainter;

namespace vocabrix {

// The frame's colour.
COLORREF FocusFrameColour();
// The frame along the inside of `rect` (right and bottom excluded, as FrameRect draws).
void DrawFocusFrame(HDC dc, const RECT& rect);
// The frame along the inside of `rect` (its right and bottom pixels included, as QRect counts).
void DrawFocusFrame(QPainter& painter, const QRect& rect);

}  // namespace vocabrix
