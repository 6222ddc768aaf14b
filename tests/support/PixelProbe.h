// Pixel helpers for the widget tests of the controls: what a widget shows, where two pictures
// differ, and whether a picture at device pixel ratio 2 has detail finer than a logical pixel.
#pragma once

#include <QGuiApplication>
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

// How many of the image's 2 x 2 pixel blocks (from even coordinates) inside `area` hold more
// than one colour: none in a picture drawn at ratio 1 and enlarged, many in text drawn at ratio 2.
inline int MixedBlocks(const QImage& image, const QRect& area) {
  int mixed = 0;
  const QRect inside = area & image.rect();
  for (int y = inside.top() & ~1; y + 1 <= inside.bottom(); y += 2) {
    for (int x = inside.left() & ~1; x + 1 <= inside.right(); x += 2) {
      const QRgb p = image.pixel(x, y);
      if (image.pixel(x + 1, y) != p || image.pixel(x, y + 1) != p ||
          image.pixel(x + 1, y + 1) != p) {
        ++mixed;
      }
    }
  }
  return mixed;
}

// Whether the screens draw at device pixel ratio 2, as for the HighDensity* suites, which ctest
// runs with QT_SCALE_FACTOR=2.
inline bool AtRatioTwo() {
  return qGuiApp != nullptr && qGuiApp->devicePixelRatio() == 2.0;
}

}  // namespace vocabrix::test
