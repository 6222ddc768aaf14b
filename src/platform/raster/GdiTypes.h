// Plain value types of the raster layer: colours, points, sizes, rectangles and MulDiv.
//
// Colours are COLORREF values laid out as 0x00BBGGRR (red in the low byte). Inside 32-bit
// bitmaps a pixel is the 32-bit value 0xAARRGGBB, that is blue, green, red, alpha in memory on a
// little-endian machine; ColorToPixel/PixelToColor convert between the two orders. Rectangles are
// left, top, right, bottom with right and bottom exclusive. Everything here is constexpr or pure.
#pragma once

#include <cstdint>
#include <limits>

namespace vocabrix {

using COLORREF = std::uint32_t;
using BYTE = std::uint8_t;

// Returned by GetPixel for a point outside the bitmap.
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

constexpr COLORREF RGB(int red, int green, int blue) {
  return static_cast<COLORREF>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr BYTE GetRValue(COLORREF c) {
  return static_cast<BYTE>(c & 0xFF);
}
constexpr BYTE GetGValue(COLORREF c) {
  return static_cast<BYTE>((c >> 8) & 0xFF);
}
constexpr BYTE GetBValue(COLORREF c) {
  return static_cast<BYTE>((c >> 16) & 0xFF);
}

// COLORREF 0x00BBGGRR -> 32-bit pixel 0x00RRGGBB (alpha byte 0, as GDI writes it).
constexpr std::uint32_t ColorToPixel(COLORREF c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
// 32-bit pixel 0xAARRGGBB -> COLORREF 0x00BBGGRR; the alpha byte is dropped.
constexpr COLORREF PixelToColor(std::uint32_t p) {
  return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}

struct POINT {
  int x = 0;
  int y = 0;
};

struct SIZE {
  int cx = 0;
  int cy = 0;
};

struct RECT {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// Width and height in int, for rectangles whose extent fits one (areas on a bitmap); the Wide
// forms take any corners (a rectangle from INT_MIN to INT_MAX is 2^32 - 1 wide).
constexpr int RectWidth(const RECT& r) {
  return r.right - r.left;
}
constexpr int RectHeight(const RECT& r) {
  return r.bottom - r.top;
}
constexpr std::int64_t WideRectWidth(const RECT& r) {
  return std::int64_t{r.right} - r.left;
}
constexpr std::int64_t WideRectHeight(const RECT& r) {
  return std::int64_t{r.bottom} - r.top;
}
constexpr bool IsRectEmpty(const RECT& r) {
  return r.right <= r.left || r.bottom <= r.top;
}
constexpr bool PtInRect(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}
constexpr void OffsetRect(RECT& r, int dx, int dy) {
  r.left += dx;
  r.right += dx;
  r.top += dy;
  r.bottom += dy;
}
constexpr void SetRect(RECT& r, int left, int top, int right, int bottom) {
  r = RECT{left, top, right, bottom};
}
// The common part of two rectangles; false (and an empty *out) when they do not overlap.
constexpr bool IntersectRect(RECT* out, const RECT& a, const RECT& b) {
  RECT r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
         a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
  if (IsRectEmpty(r)) r = RECT{};
  *out = r;
  return !IsRectEmpty(r);
}
constexpr bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Bytes per pixel row of a bitmap: rows padded to whole 32-bit words. In 64 bits, so that a
// huge width is seen as huge rather than wrapping around to a small stride.
constexpr std::int64_t DibStride(std::int64_t width, int bits_per_pixel) {
  return ((width * bits_per_pixel + 31) / 32) * 4;
}

// Whether `rows` rows of `stride` bytes take at most `limit` bytes. Compared by division, so
// that the product of a huge stride and a huge row count cannot wrap around below the limit.
constexpr bool DibFits(std::int64_t stride, std::int64_t rows, std::int64_t limit) {
  return stride >= 0 && rows >= 0 && limit >= 0 && (rows == 0 || stride <= limit / rows);
}

// A position computed in 64 bits, cut to the int range (whose ends lie far off any bitmap).
constexpr int ClampToInt(std::int64_t v) {
  return v < std::numeric_limits<int>::min()   ? std::numeric_limits<int>::min()
         : v > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                               : static_cast<int>(v);
}

// A position moved by an offset, cut to the int range in the same way.
constexpr int ClampedAdd(int position, int by) {
  return ClampToInt(std::int64_t{position} + by);
}

// number * numerator / denominator through a 64-bit intermediate, rounded half away from zero;
// -1 when the denominator is 0 or the result does not fit in an int (as the Windows call).
constexpr int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  const std::int64_t product = std::int64_t{number} * numerator;
  const bool negative = (product < 0) != (denominator < 0);
  const std::int64_t a = product < 0 ? -product : product;
  const std::int64_t d = denominator < 0 ? -std::int64_t{denominator} : denominator;
  std::int64_t q = (a + d / 2) / d;
  if (negative) q = -q;
  if (q > std::numeric_limits<int>::max() || q < std::numeric_limits<int>::min()) return -1;
  return static_cast<int>(q);
}

}  // namespace vocabrix
