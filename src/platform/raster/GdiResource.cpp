/*
 * Loads the program's pictures from Qt resources or files and turns them into bitmaps and icons at
 * the screen's scale. Every picture first goes through AtScale, which converts it to 32-bit ARGB
 * and enlarges it by whole pixel blocks. CreateBitmapFromImage then makes the bitmap, or
 * CreateIconFromImage splits the image into a colour bitmap and a monochrome mask. A missing,
 * empty or undecodable source gives a null QImage, which every step passes on as nullptr.
 */
#include "platform/raster/GdiResource.h"

#include <cstring>
#include <fstream>
#include <sstream>

#include <QFile>
#include <QImage>

#include "platform/raster/GdiObjects.h"

namespace vocabrix {
namespace {

QImage ReadResource(const char* kind, int id, std::initializer_list<const char16_t*> suffixes) {
  // Suffixes are tried in order and the first file that exists wins; a file that exists but cannot
  // be decoded still gives a null image, without trying the next suffix.
  for (const char16_t* suffix : suffixes) {
    const QString path = QStringLiteral(":/res/%1/%2%3")
                             .arg(QString::fromLatin1(kind))
                             .arg(id)
                             .arg(QString::fromUtf16(suffix));
    if (QFile::exists(path)) return QImage(path);
  }
  return {};
}

}  // namespace

QByteArray ReadFileData(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return {};
  std::ostringstream bytes;
  bytes << file.rdbuf();
  // bad() catches a read error partway through; a missing file has already failed at the open
  // above.
  if (file.bad()) return {};
  const std::string data = std::move(bytes).str();
  return QByteArray(data.data(), static_cast<qsizetype>(data.size()));
}

namespace {

QImage ReadFile(const std::string& path) {
  return QImage::fromData(ReadFileData(path));
}

// The picture at `size` (logical; empty: its own) in the pixels of `scale`, enlarged to the
// nearest pixel: the program's pictures are drawn pixel by pixel, and each becomes a block.
QImage AtScale(const QImage& image, QSize size, int scale) {
  // An empty size means the picture's own logical size, which is its pixel size divided by its
  // device pixel ratio.
  if (size.isEmpty()) size = image.deviceIndependentSize().toSize();
  // 32-bit first: enlarging keeps every pixel's colour and alpha exactly.
  QImage scaled = image.convertToFormat(QImage::Format_ARGB32);
  if (scaled.size() != size * scale) {
    // FastTransformation picks the nearest pixel, so a 16 x 16 picture at scale 2 becomes 32 x 32
    // with each source pixel repeated as a 2 x 2 block.
    scaled = scaled.scaled(size * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  }
  scaled.setDevicePixelRatio(scale);
  return scaled;
}

// Pictures are loaded at the screen's scale: enlarged once here rather than at every drawing.
HBITMAP BitmapAtScreenScale(const QImage& image) {
  if (image.isNull()) return nullptr;
  return CreateBitmapFromImage(AtScale(image, {}, ScreenScale()));
}

HICON IconAtSize(const QImage& image, int cx, int cy, unsigned flags) {
  if (image.isNull()) return nullptr;
  // LR_DEFAULTSIZE only fills the sizes left at 0; an explicit size is kept.
  if (flags & LR_DEFAULTSIZE) {
    if (cx == 0) cx = GetSystemMetrics(SM_CXICON);
    if (cy == 0) cy = GetSystemMetrics(SM_CYICON);
  }
  const QSize own = image.deviceIndependentSize().toSize();
  return CreateIconFromImage(
      AtScale(image, QSize(cx > 0 ? cx : own.width(), cy > 0 ? cy : own.height()), ScreenScale()),
      0, 0);
}

}  // namespace

HBITMAP LoadBitmap(int id) {
  return BitmapAtScreenScale(ReadResource("bitmap", id, {u".bmp", u".png"}));
}

HBITMAP LoadBitmapFile(const std::string& path) {
  return BitmapAtScreenScale(ReadFile(path));
}

HICON LoadIconImage(int id, int cx, int cy, unsigned flags) {
  return IconAtSize(LoadIconResourceImage(id), cx, cy, flags);
}

HICON LoadIconFile(const std::string& path, int cx, int cy, unsigned flags) {
  return IconAtSize(ReadFile(path), cx, cy, flags);
}

HICON CreateIconFromImage(const QImage& source, int cx, int cy) {
  if (source.isNull()) return nullptr;
  // The icon's scale is the image's device pixel ratio (a whole one; others count as 1).
  const double ratio = source.devicePixelRatio();
  // A ratio of 2.0 gives scale 2, while a fractional ratio such as 1.5 gives scale 1.
  const int scale = ratio == ScaleForRatio(ratio) ? ScaleForRatio(ratio) : 1;
  QImage image = source.convertToFormat(QImage::Format_ARGB32);
  const int own_width = image.width() / scale, own_height = image.height() / scale;
  // The image is also resampled when its pixels are not a multiple of the scale: 33 pixels wide at
  // scale 2 gives an own width of 16 and is squeezed to 32.
  if ((cx > 0 && cx != own_width) || (cy > 0 && cy != own_height) ||
      own_width * scale != image.width() || own_height * scale != image.height()) {
    image = image.scaled((cx > 0 ? cx : own_width) * scale, (cy > 0 ? cy : own_height) * scale,
                         Qt::IgnoreAspectRatio, Qt::FastTransformation);
  }
  bool partial = false;
  // One pixel whose alpha is neither 0 nor 255 is enough to make the whole icon an alpha icon.
  for (int y = 0; y < image.height() && !partial; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const std::uint32_t a = row[x] >> 24;
      if (a != 0 && a != 255) {
        partial = true;
        break;
      }
    }
  }
  GdiOwner<HBITMAP> colour(CreateBitmap(image.width(), image.height(), 1, 32, nullptr));
  GdiOwner<HBITMAP> mask(CreateBitmap(image.width(), image.height(), 1, 1, nullptr));
  // If only one of the two bitmaps was made, its owner deletes it on this early return.
  if (!colour || !mask) return nullptr;
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const std::uint32_t a = row[x] >> 24;
      // Fully transparent pixels are always black in the colour bitmap, and the mask bit of 1
      // marks them; for icons without partial alpha, the alpha byte of the opaque pixels is
      // cleared.
      colour->Row32(y)[x] = a == 0 ? 0u : partial ? row[x] : row[x] & 0xFFFFFF;
      mask->SetRaw(x, y, a == 0 ? 1u : 0u);
    }
  }
  colour->scale = mask->scale = scale;
  ICONINFO info{true, 0, 0, mask, colour};
  return CreateIconIndirect(&info);
}

QImage LoadIconResourceImage(int id) {
  return ReadResource("icon", id, {u".png", u".ico"});
}

}  // namespace vocabrix
