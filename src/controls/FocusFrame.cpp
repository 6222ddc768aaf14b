/*
 * Draws the highlight-coloured focus frame with a raster brush or as four one-pixel Qt fills. Both
 * read the colour from the system on every call.
 */
#include "controls/FocusFrame.h"

#include <QPainter>

#include "platform/raster/GdiScoped.h"
#include "platform/raster/QtColor.h"
#include "platform/raster/SysColors.h"

namespace vocabrix {

COLORREF FocusFrameColour() {
  return GetSysColor(COLOR_HIGHLIGHT);
}

void DrawFocusFrame(HDC dc, const RECT& rect) {
  const GdiOwner<HBRUSH> brush(CreateSolidBrush(FocusFrameColour()));
  FrameRect(dc, &rect, brush);
}

void DrawFocusFrame(QPainter& painter, const QRect& rect) {
  if (rect.isEmpty()) return;
  const QColor colour = ToQColor(FocusFrameColour());
  painter.fillRect(rect.left(), rect.top(), rect.width(), 1, colour);
  // right() and bottom() are the last pixels inside a QRect, so all four lines lie within it.
  painter.fillRect(rect.left(), rect.bottom(), rect.width(), 1, colour);
  painter.fillRect(rect.left(), rect.top(), 1, rect.height(), colour);
  painter.fillRect(rect.right(), rect.top(), 1, rect.height(), colour);
}

}  // namespace vocabrix
