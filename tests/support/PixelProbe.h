// Pixel helpers for the widget tests of the controls: what a widget shows, and where two
// pictures differ.
#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

#include "platform/raster/GdiTypes.h"

namespace vocabrix::test {

// The widget as it paints now, 32-bit without alpha.
inline QImage Shot(QWidget& widget) {
  return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

inline QRgb ToRgb(COLORREF colour) {
  return qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

// Calls f(x, y, pixel) for every pixel, row by row.
template <class F>
void ForEachPixel(const QImage& image, F f) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) f(x, y, image.pixel(x, y));
  }
}

// The smallest rectangle holding every pixel for which `differs(x, y)` holds; empty for none.
template <class Differs>
QRect BoxWhere(const QImage& image, Differs differs) {
  QRect box;
  ForEachPixel(image, [&](int x, int y, QRgb) {
    if (differs(x, y)) box |= QRect(x, y, 1, 1);
  });
  return box;
}

// Where `image` is not `background`: the ink drawn on a plain ground.
inline QRect InkBox(const QImage& image, QRgb background) {
  return BoxWhere(image, [&](int x, int y) {
    return (image.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF);
  });
}

// Where `image` differs from `reference` (of the same size).
inline QRect DiffBox(const QImage& image, const QImage& reference) {
  return BoxWhere(image, [&](int x, int y) {
    return (image.pixel(x, y) & 0xFFFFFF) != (reference.pixel(x, y) & 0xFFFFFF);
  });
}

}  // namespace vocabrix::test
