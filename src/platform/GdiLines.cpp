// Pens, lines and rectangles of the raster layer.
#include <array>
#include <cstdlib>
#include <span>

#include "platform/Gdi.h"
#include "platform/GdiObjects.h"

namespace vocabrix {
namespace {

// GDI's cosmetic dash patterns: alternating on and off runs, starting with on.
std::span<const int> Pattern(int style) {
  static constexpr std::array<int, 2> kDash = {18, 6};
  static constexpr std::array<int, 2> kDot = {3, 3};
  static constexpr std::array<int, 4> kDashDot = {9, 6, 3, 6};
  static constexpr std::array<int, 6> kDashDotDot = {9, 3, 3, 3, 3, 3};
  switch (style) {
    case PS_DASH:
      return kDash;
    case PS_DOT:
      return kDot;
    case PS_DASHDOT:
      return kDashDot;
    case PS_DASHDOTDOT:
      return kDashDotDot;
    default:
      // Solid and any other style get an empty pattern, which LineTo treats as every pixel on.
      return {};
  }
}

// True when the pixel at position `index` of a styled line is in an "on" run.
bool PatternOn(std::span<const int> pattern, int index) {
  int total = 0;
  for (int run : pattern) total += run;
  // The pattern is never empty here, so total is positive. For kDashDot (period 24), index 35
  // gives at 11: past the 9-pixel dash, inside the 6-pixel gap, so off.
  int at = index % total;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (at < pattern[i]) return i % 2 == 0;
    at -= pattern[i];
  }
  return true;
}

// A square pen tip of the given width centred on the point, its corners rounded from width 4 on.
void Stamp(Bitmap& bitmap, int x, int y, int width, COLORREF colour) {
  // Width 3 covers -1..1; width 4 covers -2..1, so even widths reach one pixel further up and
  // left.
  const int lo = -(width / 2), hi = (width - 1) / 2;
  const double radius = width / 2.0;
  const double centre = (lo + hi) / 2.0;
  for (int dy = lo; dy <= hi; ++dy) {
    for (int dx = lo; dx <= hi; ++dx) {
      if (width >= 4) {
        const double ex = dx - centre, ey = dy - centre;
        // Width 4: radius 2, centre -0.5; corner (-2,-2) gives 1.5² + 1.5² = 4.5 > 4, so it is
        // skipped.
        if (ex * ex + ey * ey > radius * radius) continue;
      }
      WritePixel(bitmap, x + dx, y + dy, colour);
    }
  }
}

}  // namespace

HPEN CreatePen(int style, int width, COLORREF colour) {
  // Any style outside the known range draws as solid.
  if (style < PS_SOLID || style > PS_NULL) style = PS_SOLID;
  // Widths below 1 become 1; only the colour's low three bytes are kept.
  return new Pen(style, width < 1 ? 1 : width, colour & 0xFFFFFF);
}

bool MoveToEx(HDC dc, int x, int y, POINT* previous) {
  if (dc == nullptr) return false;
  if (previous != nullptr) *previous = dc->position;
  dc->position = {x, y};
  // Only a move restarts the dash pattern; consecutive LineTo calls continue it around corners.
  dc->pen_phase = 0;
  return true;
}

bool LineTo(HDC dc, int x, int y) {
  if (dc == nullptr) return false;
  const POINT from = dc->position;
  // The position moves even when nothing is drawn (null pen or screen DC).
  dc->position = {x, y};
  const Pen& pen = *dc->pen;
  if (pen.style == PS_NULL || dc->screen) return true;
  Bitmap& bitmap = *dc->bitmap;
  const bool wide = pen.width > 1;
  // Wide pens always draw solid, whatever their style.
  const std::span<const int> pattern = wide ? std::span<const int>{} : Pattern(pen.style);

  // Bresenham from the start point; the end point itself is left out for thin pens.
  int cx = from.x, cy = from.y;
  const int dx = std::abs(x - cx), sx = cx < x ? 1 : -1;
  const int dy = -std::abs(y - cy), sy = cy < y ? 1 : -1;
  int error = dx + dy;
  while (true) {
    const bool at_end = cx == x && cy == y;
    if (at_end && !wide) break;
    if (wide) {
      Stamp(bitmap, cx, cy, pen.width, pen.colour);
    } else if (pattern.empty() || PatternOn(pattern, dc->pen_phase)) {
      WritePixel(bitmap, cx, cy, pen.colour);
    } else if (dc->bk_mode == OPAQUE) {
      WritePixel(bitmap, cx, cy, dc->bk_colour);
    }
    // Every stepped pixel advances the phase, off runs included.
    ++dc->pen_phase;
    if (at_end) break;
    const int e2 = 2 * error;
    if (e2 >= dy) {
      error += dy;
      cx += sx;
    }
    if (e2 <= dx) {
      error += dx;
      cy += sy;
    }
  }
  return true;
}

bool Rectangle(HDC dc, int left, int top, int right, int bottom) {
  if (dc == nullptr) return false;
  // An empty or inverted rectangle draws nothing but still succeeds.
  if (right <= left || bottom <= top || dc->screen) return true;
  const bool outline = dc->pen->style != PS_NULL;
  if (!dc->brush->null) {
    // With an outline, the fill starts one pixel in from the left and top edges so the outline
    // covers the outer ring.
    const RECT inside = outline ? RECT{left + 1, top + 1, right - 1, bottom - 1}
                                : RECT{left, top, right - 1, bottom - 1};
    FillPixels(*dc->bitmap, inside, dc->brush->colour);
  }
  if (outline) {
    const POINT saved = dc->position;
    // This resets the pen phase, so each outline's pattern starts at the top-left corner. Thin
    // segments leave out their end point, so the four sides meet without drawing a corner twice.
    MoveToEx(dc, left, top, nullptr);
    LineTo(dc, right - 1, top);
    LineTo(dc, right - 1, bottom - 1);
    LineTo(dc, left, bottom - 1);
    LineTo(dc, left, top);
    // Restores only the position; the pen phase is left where the outline ended.
    dc->position = saved;
  }
  return true;
}

}  // namespace vocabrix
