// The bridges to Qt: bitmaps to and from QImage, and the back buffer widgets paint through.
#include "platform/raster/Gdi.h"

#include <algorithm>
#include <cstdint>

#include <QPainter>

#include "platform/raster/GdiObjects.h"

namespace vocabrix {

QImage BitmapToImage(HBITMAP bitmap) {
  if (bitmap == nullptr) return {};
  QImage image(bitmap->width, bitmap->height, QImage::Format_RGB32);
  for (int y = 0; y < bitmap->height; ++y) {
    auto* out = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
    if (bitmap->bits_per_pixel == 32) {
      // Whole rows: every widget paint passes here, one pixel call each would dominate it.
      const std::uint32_t* in = bitmap->Row32(y);
      for (int x = 0; x < bitmap->width; ++x) out[x] = 0xFF000000u | in[x];
    } else {
      for (int x = 0; x < bitmap->width; ++x) out[x] = 0xFF000000u | bitmap->ColorAt(x, y);
    }
  }
  return image;
}

HBITMAP CreateBitmapFromImage(const QImage& image) {
  if (image.isNull()) return nullptr;
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  HBITMAP bitmap = NewBitmap(argb.width(), argb.height(), 32, false);
  if (bitmap == nullptr) return nullptr;
  // Only translucent pixels make an alpha picture; fully opaque images get alpha 0.
  bool translucent = false;
  for (int y = 0; y < argb.height() && !translucent && image.hasAlphaChannel(); ++y) {
    const auto* in = reinterpret_cast<const std::uint32_t*>(argb.constScanLine(y));
    for (int x = 0; x < argb.width(); ++x) translucent = translucent || (in[x] >> 24) != 0xFF;
  }
  const std::uint32_t keep = translucent ? 0xFFFFFFFFu : 0x00FFFFFFu;
  for (int y = 0; y < argb.height(); ++y) {
    const auto* in = reinterpret_cast<const std::uint32_t*>(argb.constScanLine(y));
    std::uint32_t* out = bitmap->Row32(y);
    for (int x = 0; x < argb.width(); ++x) out[x] = in[x] & keep;
  }
  return bitmap;
}

BackBuffer::BackBuffer(int width, int height)
    : bitmap_(NewBitmap(std::max(width, 1), std::max(height, 1), 32, false)),
      dc_(nullptr, bitmap_) {}

void BackBuffer::PaintTo(QPainter& painter, int x, int y) const {
  painter.drawImage(x, y, Image());
}

}  // namespace vocabrix
