// Fills with brushes and blits: raster operations, GDI's colour conversions and scaling.
#include "platform/raster/Gdi.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/raster/GdiObjects.h"

namespace vocabrix {
namespace {

std::uint32_t ApplyRop(std::uint32_t rop, std::uint32_t dest, std::uint32_t source,
                       std::uint32_t white) {
  switch (rop) {
    case SRCCOPY:
      return source;
    case SRCPAINT:
      return dest | source;
    case SRCAND:
      return dest & source;
    case SRCINVERT:
      return dest ^ source;
    case NOTSRCCOPY:
      return ~source & white;
    case DSTINVERT:
      return ~dest & white;
    case BLACKNESS:
      return 0;
    case WHITENESS:
      return white;
    default:
      return dest;
  }
}

bool NeedsSource(std::uint32_t rop) {
  return rop != BLACKNESS && rop != WHITENESS && rop != DSTINVERT;
}

// Raw value of source pixel (x, y) converted for the destination, with GDI's colour rules.
std::uint32_t Convert(const DeviceContext& src_dc, const Bitmap& src, int x, int y,
                      const DeviceContext& dst_dc, const Bitmap& dst) {
  if (src.bits_per_pixel == dst.bits_per_pixel && dst.bits_per_pixel != 8) {
    return src.RawAt(x, y);
  }
  if (src.bits_per_pixel == 8 && dst.bits_per_pixel == 8 && src.palette == dst.palette) {
    return src.RawAt(x, y);
  }
  if (src.bits_per_pixel == 1) {
    const COLORREF c = src.RawAt(x, y) ? dst_dc.bk_colour : dst_dc.text_colour;
    return dst.RawFor(ColorToPixel(c));
  }
  if (dst.bits_per_pixel == 1) {
    return (src.ColorAt(x, y) & 0xFFFFFF) == ColorToPixel(src_dc.bk_colour) ? 1u : 0u;
  }
  return dst.RawFor(src.ColorAt(x, y) & 0xFFFFFF);
}

std::uint32_t WhiteRaw(const Bitmap& b) {
  return b.bits_per_pixel == 1 ? 1u : b.RawFor(0xFFFFFF);
}

// The general blit: destination block (x, y, w, h) from source block (sx, sy, sw, sh), logical
// coordinates of each side's bitmap, scaled to the nearest pixel when the blocks differ in
// pixels (in size, or in the scales of the two bitmaps).
bool Blit(HDC dest, int x, int y, int w, int h, HDC source, int sx, int sy, int sw, int sh,
          std::uint32_t rop) {
  if (dest == nullptr || w <= 0 || h <= 0) return false;
  const bool with_source = NeedsSource(rop);
  if (with_source && (source == nullptr || sw <= 0 || sh <= 0)) return false;
  // The screen DC keeps no pixels, as for every other drawing call (its bitmap is the 1 x 1
  // one every memory DC starts with).
  if (dest->screen) return true;
  Bitmap& dst = *dest->bitmap;
  const std::uint32_t white = WhiteRaw(dst);

  // A source overlapping the destination is read from a copy.
  GdiOwner<HBITMAP> copy;
  const Bitmap* src = with_source ? source->bitmap : nullptr;
  if (src == &dst) {
    copy.Reset(CopyBitmap(&dst));
    if (!copy) return false;
    src = copy;
  }

  // The blocks in pixels, in 64 bits: a block far outside the bitmap must not wrap around into
  // it, nor a scaled one overflow.
  using Wide = std::int64_t;
  const Wide X = ToDevice(dst, x), Y = ToDevice(dst, y), W = ToDevice(dst, w), H = ToDevice(dst, h);
  const Wide SX = with_source ? ToDevice(*src, sx) : 0, SY = with_source ? ToDevice(*src, sy) : 0;
  const Wide SW = with_source ? ToDevice(*src, sw) : 0, SH = with_source ? ToDevice(*src, sh) : 0;
  const int x0 = static_cast<int>(std::max<Wide>(X, 0)),
            x1 = static_cast<int>(std::min<Wide>(X + W, dst.width));
  const int y0 = static_cast<int>(std::max<Wide>(Y, 0)),
            y1 = static_cast<int>(std::min<Wide>(Y + H, dst.height));
  if (x0 >= x1 || y0 >= y1) return true;
  const bool scaled = with_source && (SW != W || SH != H);
  // Source position of destination offset i of an n-pixel block from a k-pixel one; the product
  // of an offset and a scaled extent needs more than 64 bits.
  auto map = [scaled](Wide start, Wide i, Wide k, Wide n) {
    __extension__ using Wider = __int128;
    return scaled ? start + static_cast<Wide>((Wider{2} * i + 1) * k / (Wider{2} * n)) : start + i;
  };
  // The source column of every destination column (-1 off the source), the same on every row.
  std::vector<int> columns;
  if (with_source && (scaled || dst.bits_per_pixel != 32 ||
                      (src->bits_per_pixel != 32 && src->bits_per_pixel != 8))) {
    columns.resize(static_cast<std::size_t>(x1 - x0));
    for (int dx = x0; dx < x1; ++dx) {
      const Wide px = map(SX, Wide{dx} - X, SW, W);
      columns[static_cast<std::size_t>(dx - x0)] =
          px < 0 || px >= src->width ? -1 : static_cast<int>(px);
    }
  }
  for (int dy = y0; dy < y1; ++dy) {
    int py = 0;
    if (with_source) {
      const Wide wide_py = map(SY, Wide{dy} - Y, SH, H);
      if (wide_py < 0 || wide_py >= src->height) continue;
      py = static_cast<int>(wide_py);
    }
    // Fast paths for the common 32-bit cases.
    if (with_source && dst.bits_per_pixel == 32 &&
        (src->bits_per_pixel == 32 || src->bits_per_pixel == 8)) {
      std::uint32_t* out = dst.Row32(dy);
      const std::uint32_t* pal = src->palette.data();
      if (scaled) {
        for (int dx = x0; dx < x1; ++dx) {
          const int px = columns[static_cast<std::size_t>(dx - x0)];
          if (px < 0) continue;
          const std::uint32_t value =
              src->bits_per_pixel == 32 ? src->Row32(py)[px] : pal[src->Row(py)[px]];
          out[dx] = rop == SRCCOPY ? value : ApplyRop(rop, out[dx], value, white);
        }
        continue;
      }
      const Wide shift = SX - X;  // source column = destination column + shift
      const Wide wide_a = std::max<Wide>(x0, -shift),
                 wide_b = std::min<Wide>(x1, src->width - shift);
      if (wide_a >= wide_b) continue;
      const int a = static_cast<int>(wide_a), b = static_cast<int>(wide_b);
      if (src->bits_per_pixel == 32) {
        const std::uint32_t* in = src->Row32(py) + (a + shift);
        if (rop == SRCCOPY) {
          std::memcpy(out + a, in, sizeof(std::uint32_t) * static_cast<std::size_t>(b - a));
        } else {
          for (int i = a; i < b; ++i) out[i] = ApplyRop(rop, out[i], in[i - a], white);
        }
      } else {
        const std::uint8_t* in = src->Row(py) + (a + shift);
        for (int i = a; i < b; ++i) out[i] = ApplyRop(rop, out[i], pal[in[i - a]], white);
      }
      continue;
    }
    for (int dx = x0; dx < x1; ++dx) {
      std::uint32_t s = 0;
      if (with_source) {
        const int px = columns[static_cast<std::size_t>(dx - x0)];
        if (px < 0) continue;
        s = Convert(*source, *src, px, py, *dest, dst);
      }
      dst.SetRaw(dx, dy, ApplyRop(rop, dst.RawAt(dx, dy), s, white));
    }
  }
  return true;
}

}  // namespace

HBRUSH CreateSolidBrush(COLORREF colour) {
  return new Brush(false, colour & 0xFFFFFF);
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  if (dc == nullptr || rect == nullptr || brush == nullptr) return 0;
  if (!brush->null && !dc->screen) FillPixels(*dc->bitmap, *rect, brush->colour);
  return 1;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
  if (dc == nullptr || rect == nullptr || brush == nullptr) return 0;
  const RECT& r = *rect;
  if (brush->null || dc->screen || IsRectEmpty(r)) return 1;
  Bitmap& b = *dc->bitmap;
  FillPixels(b, {r.left, r.top, r.right, r.top + 1}, brush->colour);
  FillPixels(b, {r.left, r.bottom - 1, r.right, r.bottom}, brush->colour);
  FillPixels(b, {r.left, r.top, r.left + 1, r.bottom}, brush->colour);
  FillPixels(b, {r.right - 1, r.top, r.right, r.bottom}, brush->colour);
  return 1;
}

bool BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int source_x, int source_y,
            std::uint32_t rop) {
  return Blit(dest, x, y, width, height, source, source_x, source_y, width, height, rop);
}

bool StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int source_x,
                int source_y, int source_width, int source_height, std::uint32_t rop) {
  return Blit(dest, x, y, width, height, source, source_x, source_y, source_width, source_height,
              rop);
}

bool PatBlt(HDC dest, int x, int y, int width, int height, std::uint32_t rop) {
  if (NeedsSource(rop)) return false;
  return Blit(dest, x, y, width, height, nullptr, 0, 0, 0, 0, rop);
}

}  // namespace vocabrix
