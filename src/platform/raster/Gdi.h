// The raster layer: device contexts, bitmaps, pens, brushes and raster operations with the
// meaning Windows GDI gives them, drawn into memory we own. Including this header brings the
// handles and device contexts (GdiDC.h) and the scope helpers (GdiScoped.h) with it.
//
// Bitmaps. 32 bits per pixel (each pixel 0xAARRGGBB, blue first in memory), 8 bits with a
// palette, or 1 bit (monochrome). Compatible bitmaps are 32-bit (the screen is 32-bit) unless
// made against a memory DC holding a monochrome bitmap. CreateDIBSection hands out the pixel
// memory: with a positive height the rows lie bottom-up, the bottom row first. Drawing calls
// write 32-bit pixels with alpha 0, as GDI does; BitBlt copies all 32 bits. A bitmap of more
// than 256 MiB is refused as a failed allocation would be.
//
// Scale. A bitmap may hold more pixels than its logical size: scale x scale pixels for each
// logical pixel (a high-density screen's device pixels). Every call that takes coordinates or
// sizes takes logical ones and draws, reads or copies the pixels they cover: a one-pixel line
// is scale pixels wide, text is drawn at scale x its size, a blit between bitmaps of the same
// scale copies their pixels one for one, and between different scales stretches to the nearest
// pixel. GetObject reports the logical size; the pixel memory of a DIB section and CreateBitmap's
// bits are pixels. Compatible bitmaps take the scale of the DC they are made for, the bitmaps
// of the loaders (GdiResource.h) the screen's; CreateBitmap and CreateDIBSection make scale 1,
// which SetBitmapScale may change. At scale 1 a logical pixel is a pixel.
//
// Colour conversion in blits (GDI's rules): monochrome -> colour maps 0 bits to the destination
// DC's text colour and 1 bits to its background colour; colour -> monochrome makes pixels equal
// to the source DC's background colour 1 and all others 0; palette -> 32-bit looks the index up
// (alpha 0). Everything runs on the user-interface thread.
#pragma once

#include <cstdint>

#include <QImage>

#include "platform/raster/GdiDC.h"
#include "platform/raster/GdiScoped.h"
#include "platform/raster/GdiTypes.h"

class QPainter;

namespace vocabrix {

// ---- bitmaps ----
struct BITMAP {
  int bmType = 0;
  int bmWidth = 0;
  int bmHeight = 0;
  int bmWidthBytes = 0;
  int bmPlanes = 1;
  int bmBitsPixel = 0;
  void* bmBits = nullptr;  // pixel memory of a DIB section, else nullptr
};

struct BITMAPINFOHEADER {
  std::uint32_t biSize = 40;
  std::int32_t biWidth = 0;
  std::int32_t biHeight = 0;  // positive: rows bottom-up
  std::uint16_t biPlanes = 1;
  std::uint16_t biBitCount = 0;
  std::uint32_t biCompression = 0;
  std::uint32_t biSizeImage = 0;
  std::int32_t biXPelsPerMeter = 0;
  std::int32_t biYPelsPerMeter = 0;
  std::uint32_t biClrUsed = 0;
  std::uint32_t biClrImportant = 0;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct RGBQUAD {
  BYTE rgbBlue = 0;
  BYTE rgbGreen = 0;
  BYTE rgbRed = 0;
  BYTE rgbReserved = 0;
};

// A header followed in memory by its colour table (2, 16 or 256 RGBQUADs for 1, 4, 8 bits).
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};

inline constexpr std::uint32_t BI_RGB = 0;
inline constexpr unsigned DIB_RGB_COLORS = 0;

// Scales are whole numbers from 1 to kMaxScale.
inline constexpr int kMaxScale = 8;
// Whether a bitmap of this logical size, depth (1, 8, 24 or 32 bits) and scale can be made:
// positive sizes of at most 256 MiB of pixels. Lets a caller skip work for a picture that could
// not be kept.
bool BitmapFits(int width, int height, int bits_per_pixel, int scale = 1);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// planes must be 1; bits per pixel 1, 8 or 32 (8-bit gets a gray palette). bits, when given,
// holds top-down rows of the bitmap's stride.
HBITMAP CreateBitmap(int width, int height, unsigned planes, unsigned bits_per_pixel,
                     const void* bits);
// 1, 8 or 32 bits per pixel, BI_RGB. For 1 and 8 bits the colour table follows the header in
// memory (biClrUsed entries, or all of them when 0). Pixels start zeroed.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, unsigned usage, void** bits,
                         void* section = nullptr, std::uint32_t offset = 0);
int GetObject(HBITMAP bitmap, int size, BITMAP* out);  // bytes written, 0 on failure
// A new bitmap of the same depth, size, scale, palette and pixels.
HBITMAP CopyBitmap(HBITMAP bitmap);

// The scale a device pixel ratio is drawn at: the ratio rounded up to a whole number (Qt scales
// the result down to a fractional ratio).
int ScaleForRatio(double ratio);
int GetBitmapScale(HBITMAP bitmap);  // 0 for none
// Makes each scale x scale block of the bitmap's pixels one logical pixel (its logical size
// becomes its pixel size / scale). False, and nothing changed, when a size is not a multiple.
bool SetBitmapScale(HBITMAP bitmap, int scale);

// ---- pixels, fills and blits ----
COLORREF GetPixel(HDC dc, int x, int y);              // CLR_INVALID outside the bitmap
COLORREF SetPixel(HDC dc, int x, int y, COLORREF c);  // the colour set, or CLR_INVALID

HBRUSH CreateSolidBrush(COLORREF colour);
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);   // interior only, right/bottom excluded
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);  // one-pixel frame inside the rectangle
// Outline with the current pen, interior with the current brush; covers left..right-1.
bool Rectangle(HDC dc, int left, int top, int right, int bottom);

enum RasterOp : std::uint32_t {
  SRCCOPY = 0x00CC0020,
  SRCPAINT = 0x00EE0086,   // dest | source
  SRCAND = 0x008800C6,     // dest & source
  SRCINVERT = 0x00660046,  // dest ^ source
  NOTSRCCOPY = 0x00330008,
  DSTINVERT = 0x00550009,
  BLACKNESS = 0x00000042,
  WHITENESS = 0x00FF0062,
};
// The source may be nullptr for BLACKNESS, WHITENESS and DSTINVERT. Parts outside either
// bitmap are skipped. Source and destination may be the same bitmap.
bool BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int source_x, int source_y,
            std::uint32_t rop);
// Nearest-pixel scaling of the source block to the destination block.
bool StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int source_x,
                int source_y, int source_width, int source_height, std::uint32_t rop);
bool PatBlt(HDC dest, int x, int y, int width, int height, std::uint32_t rop);

// ---- pens and lines ----
enum PenStyle : int {
  PS_SOLID = 0,
  PS_DASH = 1,        // 18 on, 6 off
  PS_DOT = 2,         // 3 on, 3 off
  PS_DASHDOT = 3,     // 9 on, 6 off, 3 on, 6 off
  PS_DASHDOTDOT = 4,  // 9 on, 3 off, 3 on, 3 off, 3 on, 3 off
  PS_NULL = 5,
};
// A styled pen wider than one pixel draws solid. In OPAQUE background mode the gaps of a styled
// line are drawn in the background colour.
HPEN CreatePen(int style, int width, COLORREF colour);
bool MoveToEx(HDC dc, int x, int y, POINT* previous);
// Draws from the current position to (x, y), without the end point (for one-pixel pens), and
// makes (x, y) the current position.
bool LineTo(HDC dc, int x, int y);

// ---- bridges to Qt ----
// A top-down RGB32 copy of a bitmap's pixels, alpha ignored (for painting on a widget or saving a
// PNG), with the bitmap's scale as its device pixel ratio. 8-bit and monochrome bitmaps are
// converted through their palettes.
QImage BitmapToImage(HBITMAP bitmap);
// A new 32-bit bitmap holding the image's pixels, its scale the image's device pixel ratio (a
// fractional ratio is resampled to the next whole one). An image with translucent pixels keeps
// its alpha (0xAARRGGBB, not premultiplied); a fully opaque one gets alpha 0, as GDI's bitmaps
// have.
HBITMAP CreateBitmapFromImage(const QImage& image);

// The back buffer a widget paints through: a memory DC holding a 32-bit bitmap of the given
// logical size at the scale of the device pixel ratio (the widget's devicePixelRatioF()). Draw
// into dc() in logical coordinates, then PaintTo a QPainter (usually the widget's), which gets
// the pixels one for one where its device has that ratio. Owns both; frees them at the end.
class BackBuffer {
 public:
  BackBuffer(int width, int height, double device_pixel_ratio = 1.0);
  BackBuffer(const BackBuffer&) = delete;
  BackBuffer& operator=(const BackBuffer&) = delete;

  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }
  int scale() const { return GetBitmapScale(bitmap_); }
  QImage Image() const { return BitmapToImage(bitmap_); }
  void PaintTo(QPainter& painter, int x = 0, int y = 0) const;
  // Only `part` (logical) of the buffer, at the same place (a repaint of part of a widget).
  void PaintPartTo(QPainter& painter, const QRect& part) const;

 private:
  GdiOwner<HBITMAP> bitmap_;  // declared first: the DC lets go of it before it is deleted
  SelectedDC dc_;
};

}  // namespace vocabrix
