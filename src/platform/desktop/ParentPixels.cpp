#include "platform/desktop/ParentPixels.h"

#include <QImage>
#include <QRegion>
#include <QWidget>

#include "platform/raster/Gdi.h"
#include "platform/raster/QtColor.h"

namespace vocabrix {

HBITMAP CopyParentPixels(const QWidget& widget, QSize size, COLORREF fill) {
  // At the widget's device pixel ratio: the parent draws its own pixels, not enlarged ones.
  const double ratio = widget.devicePixelRatioF();
  QImage pixels(size * ScaleForRatio(ratio), QImage::Format_RGB32);
  pixels.setDevicePixelRatio(ScaleForRatio(ratio));
  pixels.fill(ToQColor(fill));
  if (QWidget* parent = widget.parentWidget()) {
    parent->render(&pixels, QPoint(), QRegion(widget.geometry()), QWidget::DrawWindowBackground);
  }
  return CreateBitmapFromImage(pixels);
}

}  // namespace vocabrix
