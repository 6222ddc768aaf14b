// A COLORREF (0x00BBGGRR) as Qt's colour, opaque, for what the program hands to Qt itself: a pen
// on a QPainter, a palette, a cell's brush, an image's fill. Header only; thread-safe.
#pragma once

#include <QColor>

#include "platform/raster/GdiTypes.h"

namespace vocabrix {

inline QColor ToQColor(COLORREF colour) {
  return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

}  // namespace vocabrix
