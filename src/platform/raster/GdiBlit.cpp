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

// Pixel positions and extents in 64 bits: a block far outside its bitmap must not wrap around
// into it, nor a scaled one overflow.
using Wide = std::int64_t;

// A block of a bitmap in its pixels.
struct PixelBlock {
  Wide x = 0, y = 0, width = 0, height = 0;
};

PixelBlock ToPixels(const Bitmap& bitmap, int x, int y, int width, int height) {
  return {ToDevice(bitmap, x), ToDevice(bitmap, y), ToDevice(bitmap, width),
          ToDevice(bitmap, height)};
}

// The pixels [first, last) of a block starting at `start`, `extent` long, that lie on a bitmap
// `size` pixels long. Both ends are held to the bitmap before they become ints: at a scale above
// 1 a block's end may lie beyond the int range.
struct Span {
  int first, last;
  bool empty() const { return first >= last; }
};

Span OnBitmap(Wide start, Wide extent, int size) {
  return {static_cast<int>(std::clamp<Wide>(start, 0, size)),
          static_cast<int>(std::clamp<Wide>(start + extent, 0, size))};
}

// The source position for offset i of an n-pixel destination block taken from a k-pixel source
// block starting at `start`: the nearest pixel to the centre of the destination pixel when
// scaled, the same offset when not. The product of an offset and a scaled extent needs more than
// 64 bits.
Wide SourcePosition(bool scaled, Wide start, Wide i, Wide k, Wide n) {
  __extension__ using Wider = __int128;
  return scaled ? start + static_cast<Wide>((Wider{2} * i + 1) * k / (Wider{2} * n)) : start + i;
}

// Copies the rows of one blit, each destination row from its source row (or, without a source,
// by the operation alone). The 32-bit destinations with 32-bit or palette sources read the
// source directly; every other pair of depths converts each pixel with GDI's colour rules.
class RowBlitter {
 public:
  RowBlitter(const DeviceContext& dest_dc, Bitmap& dest, const PixelBlock& dest_block,
             const DeviceContext* source_dc, const Bitmap* source, const PixelBlock& source_block,
             Span columns, std::uint32_t rop)
      : dest_dc_(dest_dc),
        dest_(dest),
        to_(dest_block),
        source_dc_(source_dc),
        source_(source),
        from_(source_block),
        columns_(columns),
        rop_(rop),
        white_(WhiteRaw(dest)),
        scaled_(source != nullptr && (from_.width != to_.width || from_.height != to_.height)),
        direct_(source != nullptr && dest.bits_per_pixel == 32 &&
                (source->bits_per_pixel == 32 || source->bits_per_pixel == 8)) {
    if (source_ != nullptr && (scaled_ || !direct_)) MapColumns();
  }

  void Row(int dy) const {
    int py = 0;
    if (source_ != nullptr) {
      const Wide wide_py =
          SourcePosition(scaled_, from_.y, Wide{dy} - to_.y, from_.height, to_.height);
      if (wide_py < 0 || wide_py >= source_->height) return;  // the row is off the source
      py = static_cast<int>(wide_py);
    }
    if (!direct_) {
      ConvertRow(dy, py);
    } else if (scaled_) {
      MappedRow(dy, py);
    } else {
      AlignedRow(dy, py);
    }
  }

 private:
  // The source column of every destination column (-1 off the source), the same on every row.
  void MapColumns() {
    source_columns_.resize(static_cast<std::size_t>(columns_.last - columns_.first));
    for (int dx = columns_.first; dx < columns_.last; ++dx) {
      const Wide px = SourcePosition(scaled_, from_.x, Wide{dx} - to_.x, from_.width, to_.width);
      source_columns_[static_cast<std::size_t>(dx - columns_.first)] =
          px < 0 || px >= source_->width ? -1 : static_cast<int>(px);
    }
  }
  // The row functions below copy what they read into locals first: the pixels they write
  // could otherwise be the members', and each would be read again after every pixel.

  // A 32-bit destination row from a 32-bit or palette source row through the column map.
  void MappedRow(int dy, int py) const {
    const std::uint32_t rop = rop_, white = white_;
    const int first = columns_.first, last = columns_.last;
    const int* map = source_columns_.data();
    const bool from_32_bits = source_->bits_per_pixel == 32;
    const std::uint32_t* in32 = source_->Row32(py);
    const std::uint8_t* in8 = source_->Row(py);
    const std::uint32_t* palette = source_->palette.data();
    std::uint32_t* out = dest_.Row32(dy);
    for (int dx = first; dx < last; ++dx) {
      const int px = map[dx - first];
      if (px < 0) continue;
      const std::uint32_t value = from_32_bits ? in32[px] : palette[in8[px]];
      out[dx] = rop == SRCCOPY ? value : ApplyRop(rop, out[dx], value, white);
    }
  }

  // A 32-bit destination row from a 32-bit or palette source row of the same extent: the
  // source columns run alongside, cut to the part on the source.
  void AlignedRow(int dy, int py) const {
    const std::uint32_t rop = rop_, white = white_;
    const Wide shift = from_.x - to_.x;  // source column = destination column + shift
    const Wide on_source_first = std::max<Wide>(columns_.first, -shift),
               on_source_last = std::min<Wide>(columns_.last, source_->width - shift);
    if (on_source_first >= on_source_last) return;
    const int a = static_cast<int>(on_source_first), b = static_cast<int>(on_source_last);
    std::uint32_t* out = dest_.Row32(dy);
    if (source_->bits_per_pixel == 32) {
      const std::uint32_t* in = source_->Row32(py) + (a + shift);
      if (rop == SRCCOPY) {
        std::memcpy(out + a, in, sizeof(std::uint32_t) * static_cast<std::size_t>(b - a));
      } else {
        for (int i = a; i < b; ++i) out[i] = ApplyRop(rop, out[i], in[i - a], white);
      }
    } else {
      const std::uint32_t* palette = source_->palette.data();
      const std::uint8_t* in = source_->Row(py) + (a + shift);
      for (int i = a; i < b; ++i) out[i] = ApplyRop(rop, out[i], palette[in[i - a]], white);
    }
  }

  // Any other pair of depths (or no source), pixel by pixel in raw values.
  void ConvertRow(int dy, int py) const {
    const std::uint32_t rop = rop_, white = white_;
    const int first = columns_.first, last = columns_.last;
    for (int dx = first; dx < last; ++dx) {
      std::uint32_t s = 0;
      if (source_ != nullptr) {
        const int px = source_columns_[static_cast<std::size_t>(dx - first)];
        if (px < 0) continue;
        s = Convert(*source_dc_, *source_, px, py, dest_dc_, dest_);
      }
      dest_.SetRaw(dx, dy, ApplyRop(rop, dest_.RawAt(dx, dy), s, white));
    }
  }

  const DeviceContext& dest_dc_;
  Bitmap& dest_;
  const PixelBlock to_;
  const DeviceContext* source_dc_;  // null without a source
  const Bitmap* source_;            // null without a source
  const PixelBlock from_;
  const Span columns_;  // the destination columns on the destination bitmap
  const std::uint32_t rop_;
  const std::uint32_t white_;  // the destination's raw white
  const bool scaled_;          // the blocks differ in pixels
  const bool direct_;          // 32-bit destination, 32-bit or palette source
  std::vector<int> source_columns_;
};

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

  // A source overlapping the destination is read from a copy.
  GdiOwner<HBITMAP> copy;
  const Bitmap* src = with_source ? source->bitmap : nullptr;
  if (src == &dst) {
    copy.Reset(CopyBitmap(&dst));
    if (!copy) return false;
    src = copy;
  }

  const PixelBlock to = ToPixels(dst, x, y, w, h);
  const PixelBlock from = with_source ? ToPixels(*src, sx, sy, sw, sh) : PixelBlock{};
  const Span columns = OnBitmap(to.x, to.width, dst.width);
  const Span rows = OnBitmap(to.y, to.height, dst.height);
  if (columns.empty() || rows.empty()) return true;
  RowBlitter blitter(*dest, dst, to, with_source ? source : nullptr, src, from, columns, rop);
  for (int dy = rows.first; dy < rows.last; ++dy) blitter.Row(dy);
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
