#include "platform/raster/GdiIcon.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "platform/raster/GdiObjects.h"
#include "platform/raster/SysColors.h"

namespace vocabrix {
namespace {

bool HasAlpha(const Bitmap& colour) {
  if (colour.bits_per_pixel != 32) return false;
  for (int y = 0; y < colour.height; ++y) {
    const std::uint32_t* row = colour.Row32(y);
    for (int x = 0; x < colour.width; ++x) {
      if (row[x] >> 24) return true;
    }
  }
  return false;
}

// Source pixel of an icon bitmap for destination offset (i, j) of a cx x cy drawing.
int Sample(int i, int size, int extent) {
  return static_cast<int>((std::int64_t{2} * i + 1) * size / (2 * std::int64_t{extent}));
}

// The offsets [first, last) of a run of `count` pixels from `start` that lie on [0, limit): the
// drawing loops visit only those, so a huge or far-off icon costs no more than the bitmap.
struct Run {
  int first;
  int last;
};
Run OnBitmap(std::int64_t start, int count, int limit) {
  const std::int64_t first = std::clamp<std::int64_t>(-start, 0, count);
  const std::int64_t last = std::clamp<std::int64_t>(limit - start, first, count);
  return {static_cast<int>(first), static_cast<int>(last)};
}

int Luminance(std::uint32_t rgb) {
  return (299 * ((rgb >> 16) & 0xFF) + 587 * ((rgb >> 8) & 0xFF) + 114 * (rgb & 0xFF)) / 1000;
}

}  // namespace

HICON CreateIconIndirect(const ICONINFO* info) {
  if (info == nullptr || info->hbmColor == nullptr || info->hbmMask == nullptr) return nullptr;
  const Bitmap& c = *info->hbmColor;
  const Bitmap& m = *info->hbmMask;
  if (c.width != m.width || c.height != m.height) return nullptr;
  auto icon = std::make_unique<Icon>();
  icon->colour.Reset(CopyBitmap(info->hbmColor));
  icon->mask.Reset(CopyBitmap(info->hbmMask));
  if (!icon->colour || !icon->mask) return nullptr;
  icon->x_hotspot = c.width / 2;
  icon->y_hotspot = c.height / 2;
  return icon.release();
}

bool GetIconInfo(HICON icon, ICONINFO* info) {
  if (icon == nullptr || info == nullptr) return false;
  info->fIcon = true;
  info->xHotspot = icon->x_hotspot;
  info->yHotspot = icon->y_hotspot;
  GdiOwner<HBITMAP> colour(CopyBitmap(icon->colour)), mask(CopyBitmap(icon->mask));
  info->hbmColor = info->hbmMask = nullptr;
  if (!colour || !mask) return false;
  info->hbmColor = colour.Release();
  info->hbmMask = mask.Release();
  return true;
}

HICON CopyIcon(HICON icon) {
  if (icon == nullptr) return nullptr;
  ICONINFO info{true, 0, 0, icon->mask, icon->colour};
  HICON copy = CreateIconIndirect(&info);
  if (copy != nullptr) {
    copy->x_hotspot = icon->x_hotspot;
    copy->y_hotspot = icon->y_hotspot;
  }
  return copy;
}

bool DestroyIcon(HICON icon) {
  if (icon == nullptr) return false;
  delete icon;
  return true;
}

bool DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, unsigned, HBRUSH,
                unsigned flags) {
  if (dc == nullptr || icon == nullptr) return false;
  const Bitmap& colour = *icon->colour;
  const Bitmap& mask = *icon->mask;
  if (cx == 0) cx = colour.width;
  if (cy == 0) cy = colour.height;
  if (cx <= 0 || cy <= 0 || dc->screen) return false;
  Bitmap& dest = *dc->bitmap;
  const bool alpha = (flags & DI_IMAGE) && HasAlpha(colour);
  const Run rows = OnBitmap(y, cy, dest.height), columns = OnBitmap(x, cx, dest.width);
  for (int j = rows.first; j < rows.last; ++j) {
    const int dy = y + j;
    const int sy = Sample(j, colour.height, cy);
    for (int i = columns.first; i < columns.last; ++i) {
      const int dx = x + i;
      const int sx = Sample(i, colour.width, cx);
      const std::uint32_t c = colour.ColorAt(sx, sy) | (colour.RawAt(sx, sy) & 0xFF000000u);
      std::uint32_t d = dest.ColorAt(dx, dy);
      if (alpha) {
        const std::uint32_t a = c >> 24;
        std::uint32_t out = 0;
        for (int shift = 0; shift < 24; shift += 8) {
          const std::uint32_t s = (c >> shift) & 0xFF, t = (d >> shift) & 0xFF;
          out |= ((s * a + t * (255 - a)) / 255) << shift;
        }
        d = out;
      } else {
        if (flags & DI_MASK) d &= mask.RawAt(sx, sy) ? 0xFFFFFFu : 0u;
        if (flags & DI_IMAGE) d ^= c & 0xFFFFFF;
      }
      dest.SetRaw(dx, dy, dest.RawFor(d));
    }
  }
  return true;
}

bool DrawState(HDC dc, HBRUSH, std::nullptr_t, HICON icon, int, int x, int y, int cx, int cy,
               unsigned flags) {
  if (dc == nullptr || icon == nullptr || (flags & 0xF) != DST_ICON) return false;
  if (!(flags & DSS_DISABLED)) return DrawIconEx(dc, x, y, icon, cx, cy, 0, nullptr, DI_NORMAL);
  const Bitmap& colour = *icon->colour;
  const Bitmap& mask = *icon->mask;
  if (cx == 0) cx = colour.width;
  if (cy == 0) cy = colour.height;
  if (cx <= 0 || cy <= 0 || dc->screen) return false;
  const bool alpha = HasAlpha(colour);
  // The embossed shape: the opaque pixels that are not light.
  auto in_shape = [&](int i, int j) {
    const int sx = Sample(i, colour.width, cx), sy = Sample(j, colour.height, cy);
    const bool opaque = alpha ? (colour.RawAt(sx, sy) >> 24) >= 128 : mask.RawAt(sx, sy) == 0;
    return opaque && Luminance(colour.ColorAt(sx, sy)) < 192;
  };
  for (const auto& [offset, shade] :
       {std::pair{1, GetSysColor(COLOR_3DHILIGHT)}, std::pair{0, GetSysColor(COLOR_3DSHADOW)}}) {
    const std::int64_t left = std::int64_t{x} + offset, top = std::int64_t{y} + offset;
    const Run rows = OnBitmap(top, cy, dc->bitmap->height);
    const Run columns = OnBitmap(left, cx, dc->bitmap->width);
    for (int j = rows.first; j < rows.last; ++j) {
      for (int i = columns.first; i < columns.last; ++i) {
        if (in_shape(i, j)) {
          WritePixel(*dc->bitmap, static_cast<int>(left + i), static_cast<int>(top + j), shade);
        }
      }
    }
  }
  return true;
}

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN:
      return 1920;
    case SM_CYSCREEN:
      return 1080;
    case SM_CXICON:
    case SM_CYICON:
      return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
      return 16;
    default:
      return 0;
  }
}

}  // namespace vocabrix
