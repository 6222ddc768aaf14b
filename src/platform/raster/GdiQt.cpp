// The bridges to Qt: bitmaps to and from QImage, and the back buffer widgets paint through.
#include "platform/raster/Gdi.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <QPainter>

#include "platform/raster/GdiObjects.h"

namespace vocabrix {

namespace {

// The pixels of `part` (inside the bitmap) as an opaque Qt image.
QImage ConvertPart(const Bitmap& bitmap, const QRect& part) {
  QImage image(part.width(), part.height(), QImage::Format_RGB32);
  if (image.isNull()) return image;
  // Whole rows through plain pointers (every widget paint passes here): one call per pixel, or
  // even per row through QImage's detaching accessors, would dominate the paint.
  uchar* const base = image.bits();
  const qsizetype stride = image.bytesPerLine();
  const int width = part.width();
  for (int row = 0; row < part.height(); ++row) {
    auto* __restrict out = reinterpret_cast<std::uint32_t*>(base + stride * row);
    const int y = part.top() + row;
    if (bitmap.bits_per_pixel == 32) {
      const std::uint32_t* __restrict in = bitmap.Row32(y) + part.left();
      for (int x = 0; x < width; ++x) out[x] = 0xFF000000u | in[x];
    } else {
      for (int x = 0; x < width; ++x) out[x] = 0xFF000000u | bitmap.ColorAt(part.left() + x, y);
    }
  }
  return image;
}

}  // namespace

QImage BitmapToImage(HBITMAP bitmap) {
  if (bitmap == nullptr) return {};
  QImage image = ConvertPart(*bitmap, QRect(0, 0, bitmap->width, bitmap->height));
  image.setDevicePixelRatio(bitmap->scale);
  return image;
}

HBITMAP CreateBitmapFromImage(const QImage& image) {
  if (image.isNull()) return nullptr;
  const double ratio = image.devicePixelRatio();
  const int scale = ScaleForRatio(ratio);
  QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  if (scale > 1) {
    // The image's logical size at the whole scale: resampled where the ratio is fractional.
    const QSize logical(std::max(1, static_cast<int>(std::lround(image.width() / ratio))),
                        std::max(1, static_cast<int>(std::lround(image.height() / ratio))));
    if (argb.size() != logical * scale) {
      argb = argb.scaled(logical * scale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
  }
  HBITMAP bitmap = NewBitmap(argb.width(), argb.height(), 32, false);
  if (bitmap == nullptr) return nullptr;
  bitmap->scale = scale;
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

BackBuffer::BackBuffer(int width, int height, double device_pixel_ratio)
    : bitmap_(NewBitmap(std::max(width, 1), std::max(height, 1), 32, false,
                        ScaleForRatio(device_pixel_ratio))),
      dc_(nullptr, bitmap_) {}

namespace {

// Draws the image (whose device pixel ratio is the buffer's scale) at its logical size. Where
// the painter's device has another ratio (a fractional one), Qt resamples it: smoothly.
void DrawScaled(QPainter& painter, QPoint at, const QImage& image) {
  const QPaintDevice* device = painter.device();
  const bool same = device == nullptr || device->devicePixelRatioF() == image.devicePixelRatio();
  if (same) {
    painter.drawImage(at, image);
    return;
  }
  const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(at, image);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

}  // namespace

void BackBuffer::PaintTo(QPainter& painter, int x, int y) const {
  DrawScaled(painter, QPoint(x, y), Image());
}

void BackBuffer::PaintPartTo(QPainter& painter, const QRect& part) const {
  if (bitmap_ == nullptr) return;
  const int scale = bitmap_->scale;
  const QRect inside = part & QRect(0, 0, bitmap_->LogicalWidth(), bitmap_->LogicalHeight());
  if (inside.isEmpty()) return;
  QImage image = ConvertPart(*bitmap_, QRect(inside.topLeft() * scale, inside.size() * scale));
  image.setDevicePixelRatio(scale);
  DrawScaled(painter, inside.topLeft(), image);
}

}  // namespace vocabrix
