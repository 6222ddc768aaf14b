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

// Source pixel of an icon bitmap for destination offset i of a drawing `extent` pixels wide
// (or high). An offset and an extent are pixels of the destination, which at a scale above 1
// may lie beyond the int range; the product needs more than 64 bits.
int Sample(std::int64_t i, int size, std::int64_t extent) {
  __extension__ using Wider = __int128;
  return static_cast<int>((Wider{2} * i + 1) * size / (Wider{2} * extent));
}

// The offsets [first, last) of a run of `count` pixels from `start` that lie on [0, limit): the
// drawing loops visit only those, so a huge or far-off icon costs no more than the bitmap.
struct Run {
  std::int64_t first;
  std::int64_t last;
};
Run OnBitmap(std::int64_t start, std::int64_t count, int limit) {
  const std::int64_t first = std::clamp<std::int64_t>(-start, 0, count);
  const std::int64_t last = std::clamp<std::int64_t>(limit - start, first, count);
  return {first, last};
}

// The block a drawing of cx x cy at (x, y) covers, in the destination's pixels.
struct Block {
  std::int64_t x, y, cx, cy;
};
Block InPixels(const Bitmap& dest, int x, int y, int cx, int cy) {
  return {ToDevice(dest, x), ToDevice(dest, y), ToDevice(dest, cx), ToDevice(dest, cy)};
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
  // The mask goes with the colour bitmap, pixel for pixel, at its scale.
  icon->mask->scale = icon->colour->scale;
  icon->x_hotspot = c.LogicalWidth() / 2;
  icon->y_hotspot = c.LogicalHeight() / 2;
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
  if (cx == 0) cx = colour.LogicalWidth();
  if (cy == 0) cy = colour.LogicalHeight();
  if (cx <= 0 || cy <= 0 || dc->screen) return false;
  Bitmap& dest = *dc->bitmap;
  const bool alpha = (flags & DI_IMAGE) && HasAlpha(colour);
  const Block block = InPixels(dest, x, y, cx, cy);
  const Run rows = OnBitmap(block.y, block.cy, dest.height);
  const Run columns = OnBitmap(block.x, block.cx, dest.width);
  for (std::int64_t j = rows.first; j < rows.last; ++j) {
    const int dy = static_cast<int>(block.y + j);
    const int sy = Sample(j, colour.height, block.cy);
    for (std::int64_t i = columns.first; i < columns.last; ++i) {
      const int dx = static_cast<int>(block.x + i);
      const int sx = Sample(i, colour.width, block.cx);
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
  if (cx == 0) cx = colour.LogicalWidth();
  if (cy == 0) cy = colour.LogicalHeight();
  if (cx <= 0 || cy <= 0 || dc->screen) return false;
  Bitmap& dest = *dc->bitmap;
  const bool alpha = HasAlpha(colour);
  const Block block = InPixels(dest, x, y, cx, cy);
  // The embossed shape: the opaque pixels that are not light.
  auto in_shape = [&](std::int64_t i, std::int64_t j) {
    const int sx = Sample(i, colour.width, block.cx), sy = Sample(j, colour.height, block.cy);
    const bool opaque = alpha ? (colour.RawAt(sx, sy) >> 24) >= 128 : mask.RawAt(sx, sy) == 0;
    return opaque && Luminance(colour.ColorAt(sx, sy)) < 192;
  };
  // The light copy lies one logical pixel down and right.
  for (const auto& [offset, shade] : {std::pair{ToDevice(dest, 1), GetSysColor(COLOR_3DHILIGHT)},
                                      std::pair{std::int64_t{0}, GetSysColor(COLOR_3DSHADOW)}}) {
    const std::int64_t left = block.x + offset, top = block.y + offset;
    const Run rows = OnBitmap(top, block.cy, dest.height);
    const Run columns = OnBitmap(left, block.cx, dest.width);
    for (std::int64_t j = rows.first; j < rows.last; ++j) {
      for (std::int64_t i = columns.first; i < columns.last; ++i) {
        if (in_shape(i, j)) {
          WriteDevicePixel(dest, static_cast<int>(left + i), static_cast<int>(top + j), shade);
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
