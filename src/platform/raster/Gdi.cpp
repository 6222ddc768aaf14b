/*
 * Implements a GDI-like raster layer over bitmaps held in memory. A device context holds exactly
 * one selected bitmap, pen, brush and font; each non-stock object counts the DCs that select it,
 * and that count lets DeleteObject refuse objects still in use. Stock objects are built once on
 * first use, never freed, and never counted. Drawing clips to the selected bitmap and writes
 * through RawFor and SetRaw. Every blit goes through Blit, which reads source pixels with Convert
 * and combines them with ApplyRop. A screen DC has no pixels of its own, so pixel reads and fills
 * on it do nothing.
 */
#include "platform/raster/Gdi.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include <QPainter>

#include "platform/raster/GdiObjects.h"

namespace vocabrix {
namespace {

// Larger bitmaps are refused, as an allocation failure would refuse them.
constexpr std::int64_t kMaxBitmapBytes = std::int64_t{1} << 28;

// Returns nullptr for non-positive sizes, depths other than 1, 8, 24 or 32, sizes DibFits rejects
// against kMaxBitmapBytes, or a failed pixel allocation. The constructor's nothrow allocation
// leaves `pixels` null on failure, so that half-built object is deleted here.
HBITMAP NewBitmap(int width, int height, int bpp, bool bottom_up) {
  if (width <= 0 || height <= 0) return nullptr;
  if (bpp != 1 && bpp != 8 && bpp != 24 && bpp != 32) return nullptr;
  if (!DibFits(DibStride(width, bpp), height, kMaxBitmapBytes)) return nullptr;
  auto* bitmap = new Bitmap(width, height, bpp, bottom_up);
  if (!bitmap->pixels) {
    delete bitmap;
    return nullptr;
  }
  return bitmap;
}

// The 1x1 monochrome bitmap every new DC starts with. Because it is marked stock, Swap and
// DeleteDC never count it and DeleteObject never frees it. A DC that has not selected a bitmap of
// its own therefore reports 1 bit per pixel.
Bitmap& StockMonoBitmap() {
  static Bitmap* bitmap = [] {
    auto* b = new Bitmap(1, 1, 1, false);
    b->stock = true;
    return b;
  }();
  return *bitmap;
}

// Allocates an object that lives for the whole program and is marked stock, so selection counting
// and DeleteObject leave it alone.
template <typename T, typename... Args>
T* MakeStock(Args... args) {
  T* object = new T(args...);
  object->stock = true;
  return object;
}

// Fills every slot with a stock object so Swap and DeleteDC can always dereference the previous
// occupant. The stock handles convert through StockHandle's kind-checked operators.
HDC NewDC(bool screen) {
  auto* dc = new DeviceContext;
  dc->screen = screen;
  dc->bitmap = &StockMonoBitmap();
  dc->pen = GetStockObject(BLACK_PEN);
  dc->brush = GetStockObject(WHITE_BRUSH);
  dc->font = GetStockObject(SYSTEM_FONT);
  return dc;
}

// A null object is refused and leaves the slot as it is. Reselecting the current object returns it
// with counts unchanged. Otherwise the old object loses one selection and the new one gains one,
// skipping stock objects, and the old object is returned for the caller to restore later.
template <typename T>
T* Swap(T*& slot, T* object) {
  if (object == nullptr) return nullptr;
  T* previous = slot;
  if (previous == object) return previous;
  if (!previous->stock) --previous->selections;
  if (!object->stock) ++object->selections;
  slot = object;
  return previous;
}

// `white` is the destination's raw white value, so the inversions keep only its bits. On a
// monochrome bitmap white is 1 and NOTSRCCOPY flips one bit. On a 32-bit one the mask 0xFFFFFF
// clears alpha. Unknown codes leave the destination pixel as it was.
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

// Only these three codes ignore the source, so only they may be called with a null source DC.
bool NeedsSource(std::uint32_t rop) {
  return rop != BLACKNESS && rop != WHITENESS && rop != DSTINVERT;
}

// Raw value of source pixel (x, y) converted for the destination, with GDI's colour rules.
std::uint32_t Convert(const DeviceContext& src_dc, const Bitmap& src, int x, int y,
                      const DeviceContext& dst_dc, const Bitmap& dst) {
  // Same depth except 8 bits copies raw values, so 32-bit alpha survives. Two 8-bit bitmaps share
  // raw indices only when their palettes are equal.
  if (src.bits_per_pixel == dst.bits_per_pixel && dst.bits_per_pixel != 8) {
    return src.RawAt(x, y);
  }
  if (src.bits_per_pixel == 8 && dst.bits_per_pixel == 8 && src.palette == dst.palette) {
    return src.RawAt(x, y);
  }
  // Monochrome source: a 1 bit takes the destination DC's background colour and a 0 bit its text
  // colour, then the nearest raw value in the destination.
  if (src.bits_per_pixel == 1) {
    const COLORREF c = src.RawAt(x, y) ? dst_dc.bk_colour : dst_dc.text_colour;
    return dst.RawFor(ColorToPixel(c));
  }
  // Monochrome destination: only pixels whose colour equals the source DC's background colour
  // become 1.
  if (dst.bits_per_pixel == 1) {
    return (src.ColorAt(x, y) & 0xFFFFFF) == ColorToPixel(src_dc.bk_colour) ? 1u : 0u;
  }
  return dst.RawFor(src.ColorAt(x, y) & 0xFFFFFF);
}

// White for a monochrome bitmap is bit 1; other depths ask RawFor, which for 32-bit returns
// 0xFFFFFF unchanged.
std::uint32_t WhiteRaw(const Bitmap& b) {
  return b.bits_per_pixel == 1 ? 1u : b.RawFor(0xFFFFFF);
}

// The general blit: destination block (x, y, w, h) from source block (sx, sy, sw, sh), scaled to
// the nearest pixel when the sizes differ.
bool Blit(HDC dest, int x, int y, int w, int h, HDC source, int sx, int sy, int sw, int sh,
          std::uint32_t rop) {
  // Rejects a missing destination or empty block, and a missing or empty source for rops that read
  // one.
  if (dest == nullptr || w <= 0 || h <= 0) return false;
  Bitmap& dst = *dest->bitmap;
  const bool with_source = NeedsSource(rop);
  if (with_source && (source == nullptr || sw <= 0 || sh <= 0)) return false;
  const std::uint32_t white = WhiteRaw(dst);

  // A source overlapping the destination is read from a copy.
  std::unique_ptr<Bitmap> copy;
  const Bitmap* src = with_source ? source->bitmap : nullptr;
  // When source and destination share a bitmap, overlapping rows would be read after being
  // written, so the source is snapshotted first. The copy is freed when `copy` goes out of scope.
  if (src == &dst) {
    copy.reset(CopyBitmap(const_cast<Bitmap*>(src)));
    if (!copy) return false;
    src = copy.get();
  }

  // Positions in 64 bits: a block far outside the bitmap must not wrap around into it.
  using Wide = std::int64_t;
  // The destination block is clipped to the bitmap. Destination pixels outside it, or mapping
  // outside the source, stay untouched.
  const int x0 = std::max(x, 0), x1 = static_cast<int>(std::min<Wide>(Wide{x} + w, dst.width));
  const int y0 = std::max(y, 0), y1 = static_cast<int>(std::min<Wide>(Wide{y} + h, dst.height));
  const bool scaled = with_source && (sw != w || sh != h);
  // Source position of destination offset i of an n-pixel block from a k-pixel one.
  auto map = [scaled](int start, Wide i, int k, int n) {
    // Samples the centre of each destination pixel: source offset = (2i+1)k/(2n). Shrinking 4
    // pixels to 2 gives i=0 -> 4/4 = 1 and i=1 -> 12/4 = 3. Unscaled, the offset is just i.
    return Wide{start} + (scaled ? (2 * i + 1) * k / (2 * Wide{n}) : i);
  };
  for (int dy = y0; dy < y1; ++dy) {
    int py = 0;
    if (with_source) {
      // A destination row whose source row lies outside the source bitmap is skipped whole.
      const Wide wide_py = map(sy, Wide{dy} - y, sh, h);
      if (wide_py < 0 || wide_py >= src->height) continue;
      py = static_cast<int>(wide_py);
    }
    // Fast paths for the common 32-bit cases.
    if (with_source && !scaled && dst.bits_per_pixel == 32 &&
        (src->bits_per_pixel == 32 || src->bits_per_pixel == 8)) {
      // With source column = destination column + shift, `a` and `b` also clip to the source's
      // columns. For example, x=10, sx=0 and a source 5 wide give shift=-10, so a=10 and b is at
      // most 15.
      const Wide shift = Wide{sx} - x;  // source column = destination column + shift
      const Wide wide_a = std::max<Wide>(x0, -shift),
                 wide_b = std::min<Wide>(x1, src->width - shift);
      if (wide_a >= wide_b) continue;
      const int a = static_cast<int>(wide_a), b = static_cast<int>(wide_b);
      std::uint32_t* out = dst.Row32(dy);
      if (src->bits_per_pixel == 32) {
        const std::uint32_t* in = src->Row32(py) + (a + shift);
        if (rop == SRCCOPY) {
          // A plain SRCCOPY between 32-bit rows is one memcpy, alpha included.
          std::memcpy(out + a, in, sizeof(std::uint32_t) * static_cast<std::size_t>(b - a));
        } else {
          for (int i = a; i < b; ++i) out[i] = ApplyRop(rop, out[i], in[i - a], white);
        }
      } else {
        const std::uint8_t* in = src->Row(py) + (a + shift);
        const std::uint32_t* pal = src->palette.data();
        // Indexes the palette directly, which is what Convert would produce: RawFor returns a
        // colour unchanged for a 32-bit destination.
        for (int i = a; i < b; ++i) out[i] = ApplyRop(rop, out[i], pal[in[i - a]], white);
      }
      continue;
    }
    for (int dx = x0; dx < x1; ++dx) {
      std::uint32_t s = 0;
      if (with_source) {
        const Wide px = map(sx, Wide{dx} - x, sw, w);
        if (px < 0 || px >= src->width) continue;
        // The general path handles scaling, every other depth pairing and monochrome rops pixel by
        // pixel.
        s = Convert(*source, *src, static_cast<int>(px), py, *dest, dst);
      }
      dst.SetRaw(dx, dy, ApplyRop(rop, dst.RawAt(dx, dy), s, white));
    }
  }
  return true;
}

}  // namespace

// Rounds half away from zero on the magnitude: MulDiv(7, 1, 2) gives (7+1)/2 = 4, and MulDiv(-7,
// 1, 2) gives -4. The product is taken in 64 bits, so it cannot overflow. Division by zero and
// results outside int both return -1.
int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  std::int64_t product = std::int64_t{number} * numerator;
  const bool negative = (product < 0) != (denominator < 0);
  const std::int64_t a = product < 0 ? -product : product;
  const std::int64_t d = denominator < 0 ? -std::int64_t{denominator} : denominator;
  std::int64_t q = (a + d / 2) / d;
  if (negative) q = -q;
  if (q > std::numeric_limits<int>::max() || q < std::numeric_limits<int>::min()) return -1;
  return static_cast<int>(q);
}

// ---- Bitmap ----

Bitmap::Bitmap(int w, int h, int bpp, bool bottom_up_rows)
    : GdiObject(ObjectKind::kBitmap),
      width(w),
      height(h),
      bits_per_pixel(bpp),
      stride(static_cast<int>(DibStride(w, bpp))),
      bottom_up(bottom_up_rows) {
  // Pixels start zeroed. A failed allocation leaves `pixels` null, which NewBitmap checks.
  pixels.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(stride) * h]());
  // Monochrome defaults to black for 0 and white for 1. 8-bit defaults to a gray ramp, so index
  // 128 is 0x808080.
  if (bpp == 1) palette = {0x000000, 0xFFFFFF};
  if (bpp == 8) {
    palette.resize(256);
    for (std::uint32_t i = 0; i < 256; ++i) palette[i] = i * 0x010101;
  }
}

std::uint32_t Bitmap::RawAt(int x, int y) const {
  const std::uint8_t* row = Row(y);
  switch (bits_per_pixel) {
    case 32:
      // 32-bit pixels are read as whole words, alpha included. 24-bit is assembled from bytes in
      // memory order, blue first.
      return reinterpret_cast<const std::uint32_t*>(row)[x];
    case 24: {
      const std::uint8_t* p = row + 3 * x;
      return p[0] | (p[1] << 8) | (p[2] << 16);
    }
    case 8:
      return row[x];
    default:
      // One-bit pixels pack most significant bit first: x=10 reads byte 1, bit 5.
      return (row[x >> 3] >> (7 - (x & 7))) & 1u;
  }
}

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
        // Clears only this pixel's bit, leaving the seven neighbours in the byte alone.
        row[x >> 3] &= static_cast<std::uint8_t>(~bit);
      }
    }
  }
}

std::uint32_t Bitmap::ColorAt(int x, int y) const {
  const std::uint32_t raw = RawAt(x, y);
  if (bits_per_pixel > 8) return raw;
  // For palette depths the raw value is an index. An index past the palette's end reads as black.
  return raw < palette.size() ? palette[raw] : 0;
}

// Picks the palette entry nearest by squared RGB distance. The strict comparison keeps the lowest
// index on ties. An empty palette yields 0.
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

void WritePixel(Bitmap& bitmap, int x, int y, COLORREF colour) {
  // Writes outside the bitmap are ignored.
  if (x < 0 || y < 0 || x >= bitmap.width || y >= bitmap.height) return;
  bitmap.SetRaw(x, y, bitmap.RawFor(ColorToPixel(colour)));
}

void FillPixels(Bitmap& bitmap, RECT r, COLORREF colour) {
  // IntersectRect clips the rectangle to the bitmap; an empty intersection draws nothing. The
  // colour is resolved once, not per pixel.
  if (!IntersectRect(&r, r, RECT{0, 0, bitmap.width, bitmap.height})) return;
  const std::uint32_t raw = bitmap.RawFor(ColorToPixel(colour));
  for (int y = r.top; y < r.bottom; ++y) {
    if (bitmap.bits_per_pixel == 32) {
      std::fill_n(bitmap.Row32(y) + r.left, r.right - r.left, raw);
    } else {
      for (int x = r.left; x < r.right; ++x) bitmap.SetRaw(x, y, raw);
    }
  }
}

// ---- device contexts ----

HDC GetDC(std::nullptr_t) {
  return NewDC(true);
}

void ReleaseDC(std::nullptr_t, HDC dc) {
  DeleteDC(dc);
}

HDC CreateCompatibleDC(HDC) {
  return NewDC(false);
}

bool DeleteDC(HDC dc) {
  if (dc == nullptr) return false;
  // Releases this DC's selections before it goes. Non-stock objects it held become deletable once
  // no other DC selects them.
  for (GdiObject* o : std::initializer_list<GdiObject*>{dc->bitmap, dc->pen, dc->brush, dc->font}) {
    if (!o->stock) --o->selections;
  }
  delete dc;
  return true;
}

int GetDeviceCaps(HDC dc, int index) {
  switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY:
      // Fixed values: 96 dpi always. The screen, or a null DC, reports 32 bits and 1920x1080; a
      // memory DC reports its selected bitmap.
      return 96;
    case BITSPIXEL:
      return dc != nullptr && !dc->screen ? dc->bitmap->bits_per_pixel : 32;
    case HORZRES:
      return dc != nullptr && !dc->screen ? dc->bitmap->width : 1920;
    case VERTRES:
      return dc != nullptr && !dc->screen ? dc->bitmap->height : 1080;
    default:
      return 0;
  }
}

HBITMAP SelectObject(HDC dc, HBITMAP bitmap) {
  // A screen DC cannot take a bitmap. A bitmap already selected into another DC is refused, so a
  // bitmap sits in at most one DC. Pens, brushes and fonts may be shared.
  if (dc == nullptr || bitmap == nullptr || dc->screen) return nullptr;
  if (bitmap != dc->bitmap && !bitmap->stock && bitmap->selections > 0) return nullptr;
  return Swap(dc->bitmap, bitmap);
}
HPEN SelectObject(HDC dc, HPEN pen) {
  return dc == nullptr ? nullptr : Swap(dc->pen, pen);
}
HBRUSH SelectObject(HDC dc, HBRUSH brush) {
  return dc == nullptr ? nullptr : Swap(dc->brush, brush);
}
HFONT SelectObject(HDC dc, HFONT font) {
  return dc == nullptr ? nullptr : Swap(dc->font, font);
}
HBITMAP GetCurrentBitmap(HDC dc) {
  return dc == nullptr ? nullptr : dc->bitmap;
}
HPEN GetCurrentPen(HDC dc) {
  return dc == nullptr ? nullptr : dc->pen;
}
HBRUSH GetCurrentBrush(HDC dc) {
  return dc == nullptr ? nullptr : dc->brush;
}
HFONT GetCurrentFont(HDC dc) {
  return dc == nullptr ? nullptr : dc->font;
}

bool DeleteObject(HGDIOBJ object) {
  // Stock objects and objects still selected into any DC are refused and stay alive.
  if (object == nullptr || object->stock || object->selections > 0) return false;
  delete object;
  return true;
}
bool DeleteObject(HBITMAP object) {
  return DeleteObject(static_cast<HGDIOBJ>(object));
}
bool DeleteObject(HPEN object) {
  return DeleteObject(static_cast<HGDIOBJ>(object));
}
bool DeleteObject(HBRUSH object) {
  return DeleteObject(static_cast<HGDIOBJ>(object));
}
bool DeleteObject(HFONT object) {
  return DeleteObject(static_cast<HGDIOBJ>(object));
}
bool DeleteObject(HRGN object) {
  return DeleteObject(static_cast<HGDIOBJ>(object));
}

// Stock handles are never deleted.
bool DeleteObject(StockHandle) {
  return false;
}

StockHandle::operator HBRUSH() const {
  // Each conversion yields nullptr when the stock object is of another kind, so a brush code used
  // as a pen selects nothing.
  return object_ != nullptr && object_->kind == ObjectKind::kBrush ? static_cast<HBRUSH>(object_)
                                                                   : nullptr;
}
StockHandle::operator HPEN() const {
  return object_ != nullptr && object_->kind == ObjectKind::kPen ? static_cast<HPEN>(object_)
                                                                 : nullptr;
}
StockHandle::operator HFONT() const {
  return object_ != nullptr && object_->kind == ObjectKind::kFont ? static_cast<HFONT>(object_)
                                                                  : nullptr;
}

HGDIOBJ SelectObject(HDC dc, StockHandle object) {
  return SelectObject(dc, static_cast<HGDIOBJ>(object));
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  // Dispatches on the object's kind so the kind-specific rules, such as the bitmap rule, still
  // apply. Regions and other kinds cannot be selected.
  if (object == nullptr) return nullptr;
  switch (object->kind) {
    case ObjectKind::kBitmap:
      return SelectObject(dc, static_cast<HBITMAP>(object));
    case ObjectKind::kPen:
      return SelectObject(dc, static_cast<HPEN>(object));
    case ObjectKind::kBrush:
      return SelectObject(dc, static_cast<HBRUSH>(object));
    case ObjectKind::kFont:
      return SelectObject(dc, static_cast<HFONT>(object));
    default:
      return nullptr;
  }
}

COLORREF SetTextColor(HDC dc, COLORREF colour) {
  if (dc == nullptr) return CLR_INVALID;
  // Colours are stored without the top byte, and the previous colour is returned.
  return std::exchange(dc->text_colour, colour & 0xFFFFFF);
}
COLORREF GetTextColor(HDC dc) {
  return dc == nullptr ? CLR_INVALID : dc->text_colour;
}
COLORREF SetBkColor(HDC dc, COLORREF colour) {
  if (dc == nullptr) return CLR_INVALID;
  return std::exchange(dc->bk_colour, colour & 0xFFFFFF);
}
COLORREF GetBkColor(HDC dc) {
  return dc == nullptr ? CLR_INVALID : dc->bk_colour;
}
int SetBkMode(HDC dc, int mode) {
  // Unknown modes return 0 and leave the mode unchanged.
  if (dc == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  return std::exchange(dc->bk_mode, mode);
}
int GetBkMode(HDC dc) {
  return dc == nullptr ? 0 : dc->bk_mode;
}

StockHandle GetStockObject(int which) {
  // Built on the first call and kept for the program's life. The null brush and null pen carry a
  // colour that drawing skips by their flags.
  static Brush* white = MakeStock<Brush>(false, RGB(255, 255, 255));
  static Brush* ltgray = MakeStock<Brush>(false, RGB(192, 192, 192));
  static Brush* gray = MakeStock<Brush>(false, RGB(128, 128, 128));
  static Brush* dkgray = MakeStock<Brush>(false, RGB(64, 64, 64));
  static Brush* black = MakeStock<Brush>(false, RGB(0, 0, 0));
  static Brush* null_brush = MakeStock<Brush>(true, RGB(0, 0, 0));
  static Pen* white_pen = MakeStock<Pen>(PS_SOLID, 1, RGB(255, 255, 255));
  static Pen* black_pen = MakeStock<Pen>(PS_SOLID, 1, RGB(0, 0, 0));
  static Pen* null_pen = MakeStock<Pen>(PS_NULL, 1, RGB(0, 0, 0));
  switch (which) {
    case WHITE_BRUSH:
      return StockHandle(white);
    case LTGRAY_BRUSH:
      return StockHandle(ltgray);
    case GRAY_BRUSH:
      return StockHandle(gray);
    case DKGRAY_BRUSH:
      return StockHandle(dkgray);
    case BLACK_BRUSH:
      return StockHandle(black);
    case NULL_BRUSH:
      return StockHandle(null_brush);
    case WHITE_PEN:
      return StockHandle(white_pen);
    case BLACK_PEN:
      return StockHandle(black_pen);
    case NULL_PEN:
      return StockHandle(null_pen);
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEFAULT_GUI_FONT: {
      // Chinese Windows: the GUI font is 宋体 9 pt, the system font a bold 16-pixel face.
      static Font* gui = [] {
        LOGFONT lf;
        lf.lfHeight = -12;
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = DEFAULT_CHARSET;
        std::strcpy(lf.lfFaceName, "宋体");
        return MakeStock<Font>(lf);
      }();
      static Font* system = [] {
        LOGFONT lf;
        lf.lfHeight = 16;
        lf.lfWeight = FW_BOLD;
        lf.lfCharSet = DEFAULT_CHARSET;
        std::strcpy(lf.lfFaceName, "System");
        return MakeStock<Font>(lf);
      }();
      // SYSTEM_FONT gets the bold face, while ANSI_VAR_FONT and DEFAULT_GUI_FONT share the GUI
      // face.
      return StockHandle(which == SYSTEM_FONT ? system : gui);
    }
    default:
      // Unknown codes give an empty handle whose conversions all return nullptr.
      return StockHandle(nullptr);
  }
}

// ---- bitmaps ----

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  // A fresh memory DC still holds the stock 1-bit bitmap, so a bitmap made against it is
  // monochrome. A bitmap made against the screen or a null DC is 32-bit.
  const bool mono = dc != nullptr && !dc->screen && dc->bitmap->bits_per_pixel == 1;
  return NewBitmap(width, height, mono ? 1 : 32, false);
}

HBITMAP CreateBitmap(int width, int height, unsigned planes, unsigned bits_per_pixel,
                     const void* bits) {
  if (planes != 1) return nullptr;
  HBITMAP bitmap = NewBitmap(width, height, static_cast<int>(bits_per_pixel), false);
  if (bitmap != nullptr && bits != nullptr) {
    // Copies stride x height bytes, so `bits` must hold that many bytes in this bitmap's row
    // layout.
    std::memcpy(bitmap->pixels.get(), bits,
                static_cast<std::size_t>(bitmap->stride) * static_cast<std::size_t>(height));
  }
  return bitmap;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, unsigned usage, void** bits, void*,
                         std::uint32_t) {
  // Cleared first so every failure leaves the caller's pointer null.
  if (bits != nullptr) *bits = nullptr;
  if (info == nullptr || usage != DIB_RGB_COLORS) return nullptr;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biCompression != BI_RGB || h.biPlanes != 1 || h.biHeight == 0) return nullptr;
  const bool bottom_up = h.biHeight > 0;
  // The most negative height is refused because negating it would overflow.
  if (h.biHeight == std::numeric_limits<decltype(h.biHeight)>::min()) return nullptr;
  const int height = bottom_up ? h.biHeight : -h.biHeight;
  HBITMAP bitmap = NewBitmap(h.biWidth, height, h.biBitCount, bottom_up);
  if (bitmap == nullptr) return nullptr;
  bitmap->dib_section = true;
  if (h.biBitCount <= 8) {
    const std::uint32_t max = 1u << h.biBitCount;
    const std::uint32_t used = h.biClrUsed == 0 ? max : std::min(h.biClrUsed, max);
    // The colour table starts biSize bytes after the header. Each 4-byte entry is blue, green, red
    // and reserved, packed here into 0xRRGGBB. Entries past `used` keep the default palette.
    const auto* table = reinterpret_cast<const std::uint8_t*>(info) + h.biSize;
    for (std::uint32_t i = 0; i < used; ++i) {
      const std::uint8_t* q = table + 4 * i;
      bitmap->palette[i] = q[0] | (q[1] << 8) | (q[2] << 16);
    }
  }
  if (bits != nullptr) *bits = bitmap->pixels.get();
  return bitmap;
}

int GetObject(HBITMAP bitmap, int size, BITMAP* out) {
  if (bitmap == nullptr || out == nullptr || size < static_cast<int>(sizeof(BITMAP))) return 0;
  out->bmType = 0;
  out->bmWidth = bitmap->width;
  out->bmHeight = bitmap->height;
  out->bmWidthBytes = bitmap->stride;
  out->bmPlanes = 1;
  out->bmBitsPixel = bitmap->bits_per_pixel;
  // Only DIB sections expose their pixel memory.
  out->bmBits = bitmap->dib_section ? bitmap->pixels.get() : nullptr;
  return static_cast<int>(sizeof(BITMAP));
}

HBITMAP CopyBitmap(HBITMAP bitmap) {
  if (bitmap == nullptr) return nullptr;
  // Blit relies on this copy for self-overlapping blits, so depth, row order, palette and every
  // pixel byte are carried over.
  HBITMAP copy =
      NewBitmap(bitmap->width, bitmap->height, bitmap->bits_per_pixel, bitmap->bottom_up);
  if (copy == nullptr) return nullptr;
  copy->palette = bitmap->palette;
  std::memcpy(copy->pixels.get(), bitmap->pixels.get(),
              static_cast<std::size_t>(bitmap->stride) * static_cast<std::size_t>(bitmap->height));
  return copy;
}

// ---- pixels, fills, blits ----

COLORREF GetPixel(HDC dc, int x, int y) {
  // A screen DC has no readable pixels, so it returns CLR_INVALID like an out-of-range point.
  if (dc == nullptr || dc->screen) return CLR_INVALID;
  const Bitmap& b = *dc->bitmap;
  if (x < 0 || y < 0 || x >= b.width || y >= b.height) return CLR_INVALID;
  return PixelToColor(b.ColorAt(x, y));
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF c) {
  if (dc == nullptr || dc->screen) return CLR_INVALID;
  Bitmap& b = *dc->bitmap;
  if (x < 0 || y < 0 || x >= b.width || y >= b.height) return CLR_INVALID;
  WritePixel(b, x, y, c);
  // Returns the colour actually stored, which on a palette bitmap is the nearest palette entry
  // rather than `c`.
  return PixelToColor(b.ColorAt(x, y));
}

HBRUSH CreateSolidBrush(COLORREF colour) {
  return new Brush(false, colour & 0xFFFFFF);
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  if (dc == nullptr || rect == nullptr || brush == nullptr) return 0;
  // A null brush or a screen DC draws nothing but still reports success.
  if (!brush->null && !dc->screen) FillPixels(*dc->bitmap, *rect, brush->colour);
  return 1;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
  if (dc == nullptr || rect == nullptr || brush == nullptr) return 0;
  const RECT& r = *rect;
  if (brush->null || dc->screen || IsRectEmpty(r)) return 1;
  Bitmap& b = *dc->bitmap;
  // Four one-pixel strips inside the rectangle: top, bottom, left and right. The corners are
  // painted twice with the same colour.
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
  // Only source-free rops are accepted. The others fail rather than reading a null source.
  if (NeedsSource(rop)) return false;
  return Blit(dest, x, y, width, height, nullptr, 0, 0, 0, 0, rop);
}

// ---- Qt bridges ----

QImage BitmapToImage(HBITMAP bitmap) {
  if (bitmap == nullptr) return {};
  QImage image(bitmap->width, bitmap->height, QImage::Format_RGB32);
  for (int y = 0; y < bitmap->height; ++y) {
    auto* out = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
    // Alpha is forced opaque, and palette depths are looked up, so every depth yields plain RGB.
    for (int x = 0; x < bitmap->width; ++x) out[x] = 0xFF000000u | bitmap->ColorAt(x, y);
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
  // Scans only images that have an alpha channel, and stops at the first row containing a pixel
  // whose alpha is not 0xFF.
  for (int y = 0; y < argb.height() && !translucent && image.hasAlphaChannel(); ++y) {
    const auto* in = reinterpret_cast<const std::uint32_t*>(argb.constScanLine(y));
    for (int x = 0; x < argb.width(); ++x) translucent = translucent || (in[x] >> 24) != 0xFF;
  }
  // Keeps alpha only for a translucent image. Otherwise the mask clears the top byte, matching
  // what drawing calls write.
  const std::uint32_t keep = translucent ? 0xFFFFFFFFu : 0x00FFFFFFu;
  for (int y = 0; y < argb.height(); ++y) {
    const auto* in = reinterpret_cast<const std::uint32_t*>(argb.constScanLine(y));
    std::uint32_t* out = bitmap->Row32(y);
    for (int x = 0; x < argb.width(); ++x) out[x] = in[x] & keep;
  }
  return bitmap;
}

BackBuffer::BackBuffer(int width, int height) {
  dc_ = CreateCompatibleDC(nullptr);
  // Sizes below 1 are raised to 1 so the buffer always has a bitmap. Selecting it remembers the
  // DC's previous bitmap.
  bitmap_ = NewBitmap(std::max(width, 1), std::max(height, 1), 32, false);
  if (bitmap_ != nullptr) previous_ = SelectObject(dc_, bitmap_);
}

BackBuffer::~BackBuffer() {
  // Restoring the previous bitmap drops this bitmap's selection count to zero. Without that step
  // DeleteObject would refuse it and it would leak.
  if (previous_ != nullptr) SelectObject(dc_, previous_);
  DeleteDC(dc_);
  DeleteObject(bitmap_);
}

void BackBuffer::PaintTo(QPainter& painter, int x, int y) const {
  // Converts the whole bitmap to a new QImage on each call.
  painter.drawImage(x, y, Image());
}

}  // namespace vocabrix
