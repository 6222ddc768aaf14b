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
  if (file.bad()) return {};
  const std::string data = std::move(bytes).str();
  return QByteArray(data.data(), static_cast<qsizetype>(data.size()));
}

namespace {

QImage ReadFile(const std::string& path) {
  return QImage::fromData(ReadFileData(path));
}

HICON IconAtSize(const QImage& image, int cx, int cy, unsigned flags) {
  if (image.isNull()) return nullptr;
  if (flags & LR_DEFAULTSIZE) {
    if (cx == 0) cx = GetSystemMetrics(SM_CXICON);
    if (cy == 0) cy = GetSystemMetrics(SM_CYICON);
  }
  return CreateIconFromImage(image, cx, cy);
}

}  // namespace

HBITMAP LoadBitmap(int id) {
  return CreateBitmapFromImage(ReadResource("bitmap", id, {u".bmp", u".png"}));
}

HBITMAP LoadBitmapFile(const std::string& path) {
  return CreateBitmapFromImage(ReadFile(path));
}

HICON LoadIconImage(int id, int cx, int cy, unsigned flags) {
  return IconAtSize(LoadIconResourceImage(id), cx, cy, flags);
}

HICON LoadIconFile(const std::string& path, int cx, int cy, unsigned flags) {
  return IconAtSize(ReadFile(path), cx, cy, flags);
}

HICON CreateIconFromImage(const QImage& source, int cx, int cy) {
  if (source.isNull()) return nullptr;
  QImage image = source.convertToFormat(QImage::Format_ARGB32);
  if ((cx > 0 && cx != image.width()) || (cy > 0 && cy != image.height())) {
    image = image.scaled(cx > 0 ? cx : image.width(), cy > 0 ? cy : image.height(),
                         Qt::IgnoreAspectRatio, Qt::FastTransformation);
  }
  bool partial = false;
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
  if (!colour || !mask) return nullptr;
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const std::uint32_t a = row[x] >> 24;
      colour->Row32(y)[x] = a == 0 ? 0u : partial ? row[x] : row[x] & 0xFFFFFF;
      mask->SetRaw(x, y, a == 0 ? 1u : 0u);
    }
  }
  ICONINFO info{true, 0, 0, mask, colour};
  return CreateIconIndirect(&info);
}

QImage LoadIconResourceImage(int id) {
  return ReadResource("icon", id, {u".png", u".ico"});
}

}  // namespace vocabrix
