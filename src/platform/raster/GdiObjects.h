// The objects behind the raster layer's handles. Only the layer's own sources (and white-box
// tests) include this; everyone else works through the handles of Gdi.h.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QRegion>
#include <QStaticText>

#include "platform/raster/GdiIcon.h"
#include "platform/raster/GdiText.h"

namespace vocabrix {

enum class ObjectKind { kBitmap, kPen, kBrush, kFont, kRegion };

struct GdiObject {
  explicit GdiObject(ObjectKind k) : kind(k) {}
  virtual ~GdiObject() = default;
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;

  ObjectKind kind;
  bool stock = false;
  int selections = 0;  // how many DCs hold it
};

// Pixel rows are kept with a 4-byte aligned stride. A DIB section made with a positive height
// keeps its rows bottom-up (as its callers see the memory); everything else is top-down.
// width and height count pixels; a DC drawing on the bitmap takes logical coordinates, each
// covering scale x scale of them (both sizes are multiples of the scale).
struct Bitmap : GdiObject {
  Bitmap(int w, int h, int bpp, bool bottom_up_rows);

  int LogicalWidth() const { return width / scale; }
  int LogicalHeight() const { return height / scale; }

  std::uint8_t* Row(int y) {
    return pixels.get() + static_cast<std::ptrdiff_t>(bottom_up ? height - 1 - y : y) * stride;
  }
  const std::uint8_t* Row(int y) const { return const_cast<Bitmap*>(this)->Row(y); }
  std::uint32_t* Row32(int y) { return reinterpret_cast<std::uint32_t*>(Row(y)); }
  const std::uint32_t* Row32(int y) const { return const_cast<Bitmap*>(this)->Row32(y); }

  // The colour of a pixel as 0x00RRGGBB, for any depth (palette entries for 1 and 8 bits).
  std::uint32_t ColorAt(int x, int y) const;
  // The raw value of a pixel: the 32-bit pixel, the palette index or the bit.
  std::uint32_t RawAt(int x, int y) const;
  void SetRaw(int x, int y, std::uint32_t value);
  // The raw value a colour (0x00RRGGBB) is stored as: itself, or the nearest palette entry.
  std::uint32_t RawFor(std::uint32_t rgb) const;

  int width;
  int height;
  int bits_per_pixel;
  int stride;
  bool bottom_up;
  bool dib_section = false;
  int scale = 1;
  std::vector<std::uint32_t> palette;  // 0x00RRGGBB entries for 1 and 8 bits
  std::unique_ptr<std::uint8_t[]> pixels;
};

struct Pen : GdiObject {
  Pen(int s, int w, COLORREF c) : GdiObject(ObjectKind::kPen), style(s), width(w), colour(c) {}
  int style;
  int width;
  COLORREF colour;
};

struct Brush : GdiObject {
  Brush(bool is_null, COLORREF c) : GdiObject(ObjectKind::kBrush), null(is_null), colour(c) {}
  bool null;
  COLORREF colour;
};

// The glyphs of a font drawn on bitmaps of one scale: the Qt font at scale x the pixel size,
// and each character prepared once.
struct FontFace {
  QFont qfont;
  double qt_ascent = 0;  // Qt's ascent, to place prepared glyphs by their top edge
  QHash<char32_t, QStaticText> glyphs;
  const QStaticText& Glyph(char32_t c);
};

// The Qt font and the metrics are made at the first use (Ready), so that DCs, which hold the
// system font, can be made where no text is drawn and no Qt GUI application exists. Metrics and
// advances are logical pixels, the same at every scale; only the glyphs are drawn per scale.
struct Font : GdiObject {
  explicit Font(const LOGFONT& description);
  const Font& Ready() const;
  int Advance(char32_t c) const;
  FontFace& Face(int scale) const;  // after Ready

  LOGFONT logfont;
  mutable bool ready = false;
  mutable QFont qfont;
  mutable int ascent = 0;
  mutable int descent = 0;
  mutable int average_width = 0;
  mutable int max_width = 0;
  mutable std::unique_ptr<QFontMetricsF> metrics;
  mutable QHash<char32_t, int> advances;
  mutable std::map<int, FontFace> faces;  // by scale
};

struct Region : GdiObject {
  Region() : GdiObject(ObjectKind::kRegion) {}
  QRegion region;
};

// Owns its two bitmaps. Size = (2 x hot spot x, 2 x hot spot y).
struct Icon {
  GdiOwner<HBITMAP> colour;  // 32-bit
  GdiOwner<HBITMAP> mask;    // monochrome, 1 = transparent
  int x_hotspot = 0;
  int y_hotspot = 0;
};

struct DeviceContext {
  // The scale of what the DC was made compatible with (the screen's, or another DC's); the
  // drawing itself follows the selected bitmap's scale.
  int scale = 1;
  HBITMAP bitmap = nullptr;
  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  HFONT font = nullptr;
  COLORREF text_colour = 0;
  COLORREF bk_colour = 0xFFFFFF;
  int bk_mode = OPAQUE;
  POINT position;
  int pen_phase = 0;  // where the dash pattern continues on the next LineTo
  // Text justification: extra pixels per break, and the breaks that get one more.
  int justify_each = 0;
  int justify_remainder = 0;
  bool screen = false;
};

// Helpers shared by the layer's sources.
// A new bitmap, zeroed; nullptr for a size or depth (1, 8, 24, 32) the layer refuses. The sizes
// are logical: the bitmap holds width x scale by height x scale pixels.
HBITMAP NewBitmap(int width, int height, int bpp, bool bottom_up, int scale = 1);
// The scale a DC draws at: its selected bitmap's, or its own while it holds the stock bitmap.
int DeviceScale(const DeviceContext& dc);
// The scale of the screen: whole pixels per logical pixel of the densest screen (1 without a
// Qt GUI application).
int ScreenScale();
// Logical coordinates (the first two: the scale x scale block of the point, the last: every
// pixel of the rectangle), clipped, alpha 0.
void WritePixel(Bitmap& bitmap, int x, int y, COLORREF colour);
void FillPixels(Bitmap& bitmap, RECT rect, COLORREF colour);
// One pixel, in pixels rather than logical coordinates; clipped, alpha 0.
void WriteDevicePixel(Bitmap& bitmap, int x, int y, COLORREF colour);
// A logical coordinate or rectangle in the bitmap's pixels, cut to the int range.
std::int64_t ToDevice(const Bitmap& bitmap, std::int64_t v);
RECT ToDevice(const Bitmap& bitmap, const RECT& rect);

}  // namespace vocabrix
