// Bitmaps: the pixel store behind every handle, creation, copies and single pixels.
#include "platform/raster/Gdi.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "platform/raster/GdiObjects.h"

namespace vocabrix {
namespace {

// Larger bitmaps are refused, as an allocation failure would refuse them.
constexpr std::int64_t kMaxBitmapBytes = std::int64_t{1} << 28;

}  // namespace

// Rejects non-positive sizes, a scale outside 1 to kMaxScale and any depth but 1, 8, 24 or 32. It
// then checks the device size, the logical size times scale, in 64 bits. The scaled width must fit
// an int, and its row stride with the scaled height must pass DibFits against kMaxBitmapBytes,
// which is 2^28 bytes. For example, 1000 x 1000 at scale 2 and 32 bits is a 2000 x 2000 device
// bitmap.
bool BitmapFits(int width, int height, int bits_per_pixel, int scale) {
  if (width <= 0 || height <= 0 || scale < 1 || scale > kMaxScale) return false;
  if (bits_per_pixel != 1 && bits_per_pixel != 8 && bits_per_pixel != 24 && bits_per_pixel != 32) {
    return false;
  }
  // In 64 bits: a size that fits an int may not once scaled.
  const std::int64_t pixels_wide = std::int64_t{width} * scale;
  const std::int64_t pixels_high = std::int64_t{height} * scale;
  return pixels_wide <= std::numeric_limits<int>::max() &&
         DibFits(DibStride(pixels_wide, bits_per_pixel), pixels_high, kMaxBitmapBytes);
}

HBITMAP NewBitmap(int width, int height, int bpp, bool bottom_up, int scale) {
  if (!BitmapFits(width, height, bpp, scale)) return nullptr;
  // Bitmap gets the size in device pixels; scale is kept separately as the logical-to-device
  // factor.
  auto* bitmap = new Bitmap(width * scale, height * scale, bpp, bottom_up);
  // The constructor allocates with nothrow, so a failed allocation shows up as null pixels. It is
  // turned into the same nullptr result as a refused size.
  if (!bitmap->pixels) {
    delete bitmap;
    return nullptr;
  }
  bitmap->scale = scale;
  return bitmap;
}

// Logical to device pixels in 64 bits; callers clamp or range-check the result themselves.
std::int64_t ToDevice(const Bitmap& bitmap, std::int64_t v) {
  return v * bitmap.scale;
}

RECT ToDevice(const Bitmap& bitmap, const RECT& r) {
  // At scale 1 the rect passes unchanged. Otherwise each edge is multiplied and clamped to int, so
  // left 10 at scale 2 becomes 20.
  if (bitmap.scale == 1) return r;
  return RECT{ClampToInt(ToDevice(bitmap, r.left)), ClampToInt(ToDevice(bitmap, r.top)),
              ClampToInt(ToDevice(bitmap, r.right)), ClampToInt(ToDevice(bitmap, r.bottom))};
}

Bitmap::Bitmap(int w, int h, int bpp, bool bottom_up_rows)
    : GdiObject(ObjectKind::kBitmap),
      width(w),
      height(h),
      bits_per_pixel(bpp),
      stride(static_cast<int>(DibStride(w, bpp))),
      bottom_up(bottom_up_rows) {
  // The trailing () value-initialises the store, so a new bitmap is all raw 0.
  pixels.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(stride) * h]());
  // Raw 0 is black and raw 1 is white.
  if (bpp == 1) palette = {0x000000, 0xFFFFFF};
  if (bpp == 8) {
    palette.resize(256);
    // i * 0x010101 repeats i in all three bytes, giving a grey ramp: index 128 is 0x808080.
    for (std::uint32_t i = 0; i < 256; ++i) palette[i] = i * 0x010101;
  }
}

// Takes device coordinates and does no bounds check; callers must pass a pixel inside the bitmap.
std::uint32_t Bitmap::RawAt(int x, int y) const {
  const std::uint8_t* row = Row(y);
  switch (bits_per_pixel) {
    case 32:
      return reinterpret_cast<const std::uint32_t*>(row)[x];
    case 24: {
      const std::uint8_t* p = row + 3 * x;
      // The 24-bit layout puts the first byte in the low byte of the value.
      return p[0] | (p[1] << 8) | (p[2] << 16);
    }
    case 8:
      return row[x];
    default:
      // One-bit rows pack the leftmost pixel in the high bit. For x = 10 that is byte 1, shifted
      // right by 7 - 2 = 5.
      return (row[x >> 3] >> (7 - (x & 7))) & 1u;
  }
}

// Writes the same layouts RawAt reads. For 1 bit, only the pixel's own bit changes and its
// neighbours in the byte are kept.
void Bitmap::SetRaw(int x, int y, std::uint32_t value) {
  std::uint8_t* row = Row(y);
  switch (bits_per_pixel) {
    case 32:
      reinterpret_cast<std::uint32_t*>(row)[x] = value;
      break;
    case 24:
      row[3 * x] = static_cast<std::uint8_t>(value);
      row[3 * x + 1] = static_cast<std::uint8_t>(value >> 8);
      row[3 * x + 2] = static_cast<std::uint8_t>(value >> 16);
      break;
    case 8:
      row[x] = static_cast<std::uint8_t>(value);
      break;
    default: {
      const auto bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
      if (value & 1) {
        row[x >> 3] |= bit;
      } else {
        row[x >> 3] &= static_cast<std::uint8_t>(~bit);
      }
    }
  }
}

std::uint32_t Bitmap::ColorAt(int x, int y) const {
  const std::uint32_t raw = RawAt(x, y);
  if (bits_per_pixel > 8) return raw;
  // An index past the palette reads as 0 (black) rather than reading out of range.
  return raw < palette.size() ? palette[raw] : 0;
}

// Nearest palette entry by squared RGB distance; the strict < keeps the lowest index on a tie. For
// 0x404040 on a 1-bit bitmap, black is at 12288 and white at 109443, so raw 0.
std::uint32_t Bitmap::RawFor(std::uint32_t rgb) const {
  if (bits_per_pixel > 8) return rgb;
  std::uint32_t best = 0;
  int best_distance = std::numeric_limits<int>::max();
  for (std::uint32_t i = 0; i < palette.size(); ++i) {
    const std::uint32_t p = palette[i];
    const int dr = static_cast<int>((p >> 16) & 0xFF) - static_cast<int>((rgb >> 16) & 0xFF);
    const int dg = static_cast<int>((p >> 8) & 0xFF) - static_cast<int>((rgb >> 8) & 0xFF);
    const int db = static_cast<int>(p & 0xFF) - static_cast<int>(rgb & 0xFF);
    const int distance = dr * dr + dg * dg + db * db;
    if (distance < best_distance) {
      best_distance = distance;
      best = i;
    }
  }
  return best;
}

void WriteDevicePixel(Bitmap& bitmap, int x, int y, COLORREF colour) {
  // Device coordinates; a pixel off the bitmap is silently dropped.
  if (x < 0 || y < 0 || x >= bitmap.width || y >= bitmap.height) return;
  bitmap.SetRaw(x, y, bitmap.RawFor(ColorToPixel(colour)));
}

void WritePixel(Bitmap& bitmap, int x, int y, COLORREF colour) {
  if (bitmap.scale == 1) {
    WriteDevicePixel(bitmap, x, y, colour);
  } else {
    // At a larger scale one logical pixel covers a scale x scale block: at scale 2, (3, 4) fills
    // device rect (6, 8)-(8, 10). ClampedAdd keeps the right and bottom edges from overflowing at
    // the int limit.
    FillPixels(bitmap, RECT{x, y, ClampedAdd(x, 1), ClampedAdd(y, 1)}, colour);
  }
}

void FillPixels(Bitmap& bitmap, RECT r, COLORREF colour) {
  // The logical rect is converted to device pixels and cut to the bitmap; an empty intersection
  // draws nothing.
  if (!IntersectRect(&r, ToDevice(bitmap, r), RECT{0, 0, bitmap.width, bitmap.height})) return;
  const std::uint32_t raw = bitmap.RawFor(ColorToPixel(colour));
  for (int y = r.top; y < r.bottom; ++y) {
    if (bitmap.bits_per_pixel == 32) {
      std::fill_n(bitmap.Row32(y) + r.left, r.right - r.left, raw);
    } else {
      for (int x = r.left; x < r.right; ++x) bitmap.SetRaw(x, y, raw);
    }
  }
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  // A fresh memory DC holds the 1 x 1 monochrome stock bitmap, so a bitmap compatible with it is
  // 1-bit. Every other case, including the screen and nullptr, gets 32 bits.
  const bool mono = dc != nullptr && !dc->screen && dc->bitmap->bits_per_pixel == 1;
  return NewBitmap(width, height, mono ? 1 : 32, false,
                   dc != nullptr ? DeviceScale(*dc) : ScreenScale());
}

HBITMAP CreateBitmap(int width, int height, unsigned planes, unsigned bits_per_pixel,
                     const void* bits) {
  if (planes != 1) return nullptr;
  HBITMAP bitmap = NewBitmap(width, height, static_cast<int>(bits_per_pixel), false);
  if (bitmap != nullptr && bits != nullptr) {
    // Copies stride x height bytes, so bits must hold rows laid out with this bitmap's stride.
    std::memcpy(bitmap->pixels.get(), bits,
                static_cast<std::size_t>(bitmap->stride) * static_cast<std::size_t>(height));
  }
  return bitmap;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, unsigned usage, void** bits, void*,
                         std::uint32_t) {
  // Cleared first so that every failure path leaves *bits null.
  if (bits != nullptr) *bits = nullptr;
  if (info == nullptr || usage != DIB_RGB_COLORS) return nullptr;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biCompression != BI_RGB || h.biPlanes != 1 || h.biHeight == 0) return nullptr;
  const bool bottom_up = h.biHeight > 0;
  // The most negative height is refused because negating it would overflow.
  if (h.biHeight == std::numeric_limits<decltype(h.biHeight)>::min()) return nullptr;
  // A negative height means top-down rows: -100 gives a top-down bitmap 100 rows high.
  const int height = bottom_up ? h.biHeight : -h.biHeight;
  HBITMAP bitmap = NewBitmap(h.biWidth, height, h.biBitCount, bottom_up);
  if (bitmap == nullptr) return nullptr;
  bitmap->dib_section = true;
  if (h.biBitCount <= 8) {
    const std::uint32_t max = 1u << h.biBitCount;
    // biClrUsed 0 means a full table of 2^bits entries, and a larger count is capped. An 8-bit DIB
    // with 16 used entries replaces only the first 16, and the rest keep the grey ramp.
    const std::uint32_t used = h.biClrUsed == 0 ? max : std::min(h.biClrUsed, max);
    // The colour table starts right after the header, at biSize bytes from info. Each entry is 4
    // bytes, of which the first three become the low, middle and high bytes.
    const auto* table = reinterpret_cast<const std::uint8_t*>(info) + h.biSize;
    for (std::uint32_t i = 0; i < used; ++i) {
      const std::uint8_t* q = table + 4 * i;
      bitmap->palette[i] = q[0] | (q[1] << 8) | (q[2] << 16);
    }
  }
  // The returned pointer is the bitmap's own store and stays valid only while the bitmap exists.
  if (bits != nullptr) *bits = bitmap->pixels.get();
  return bitmap;
}

int GetObject(HBITMAP bitmap, int size, BITMAP* out) {
  if (bitmap == nullptr || out == nullptr || size < static_cast<int>(sizeof(BITMAP))) return 0;
  out->bmType = 0;
  // Width and height are logical, but bmWidthBytes is the device row stride.
  out->bmWidth = bitmap->LogicalWidth();
  out->bmHeight = bitmap->LogicalHeight();
  out->bmWidthBytes = bitmap->stride;
  out->bmPlanes = 1;
  out->bmBitsPixel = bitmap->bits_per_pixel;
  // Only DIB sections expose their pixels, as in GDI.
  out->bmBits = bitmap->dib_section ? bitmap->pixels.get() : nullptr;
  return static_cast<int>(sizeof(BITMAP));
}

HBITMAP CopyBitmap(HBITMAP bitmap) {
  if (bitmap == nullptr) return nullptr;
  HBITMAP copy =
      NewBitmap(bitmap->width, bitmap->height, bitmap->bits_per_pixel, bitmap->bottom_up);
  if (copy == nullptr) return nullptr;
  // Palette and scale are copied after creation so that the copy matches. The copy is not marked
  // as a DIB section.
  copy->palette = bitmap->palette;
  copy->scale = bitmap->scale;
  std::memcpy(copy->pixels.get(), bitmap->pixels.get(),
              static_cast<std::size_t>(bitmap->stride) * static_cast<std::size_t>(bitmap->height));
  return copy;
}

COLORREF GetPixel(HDC dc, int x, int y) {
  // The screen DC keeps no pixels, so reads and writes on it fail.
  if (dc == nullptr || dc->screen) return CLR_INVALID;
  const Bitmap& b = *dc->bitmap;
  if (x < 0 || y < 0 || x >= b.LogicalWidth() || y >= b.LogicalHeight()) return CLR_INVALID;
  // A logical pixel is read from the top-left device pixel of its block.
  return PixelToColor(b.ColorAt(x * b.scale, y * b.scale));
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF c) {
  if (dc == nullptr || dc->screen) return CLR_INVALID;
  Bitmap& b = *dc->bitmap;
  if (x < 0 || y < 0 || x >= b.LogicalWidth() || y >= b.LogicalHeight()) return CLR_INVALID;
  WritePixel(b, x, y, c);
  // Returns the colour actually stored, which can differ from c after palette matching.
  return PixelToColor(b.ColorAt(x * b.scale, y * b.scale));
}

int GetBitmapScale(HBITMAP bitmap) {
  return bitmap == nullptr ? 0 : bitmap->scale;
}

bool SetBitmapScale(HBITMAP bitmap, int scale) {
  // The device size must divide evenly by the scale: 300 x 200 takes scale 2 but not 3, since 200
  // % 3 is 2. Pixels are untouched; only the logical size changes.
  if (bitmap == nullptr || scale < 1 || scale > kMaxScale || bitmap->width % scale != 0 ||
      bitmap->height % scale != 0) {
    return false;
  }
  bitmap->scale = scale;
  return true;
}

int ScaleForRatio(double ratio) {
  // A whole number of pixels per logical pixel, never fewer than the ratio asks for; a ratio a
  // hair above a whole number (the sum of floating-point factors) counts as that number.
  if (!(ratio > 1.0)) return 1;
  // A ratio of 1.5 gives ceil(1.484) = 2, 2.01 gives ceil(1.994) = 2 and 2.02 gives 3. A NaN or a
  // ratio of 1 or less returns 1 before this point.
  return std::clamp(static_cast<int>(std::ceil(ratio - 1.0 / 64)), 1, kMaxScale);
}

}  // namespace vocabrix
