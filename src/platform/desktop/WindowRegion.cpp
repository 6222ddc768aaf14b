/*
 * Shapes a widget by a raster-layer region it takes over, or clears the shape.
 */
#include "platform/desktop/WindowRegion.h"

#include <QWidget>

#include "platform/raster/GdiObjects.h"

namespace vocabrix {

bool SetWindowRgn(QWidget* widget, HRGN region, bool redraw) {
  if (widget == nullptr) return false;
  if (region == nullptr) {
    widget->clearMask();
  } else {
    widget->setMask(region->region);
    // setMask keeps its own QRegion copy.
    delete region;
  }
  if (redraw) widget->update();
  return true;
}

}  // namespace vocabrix
