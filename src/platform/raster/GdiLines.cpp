// Pens, lines and rectangles of the raster layer. Lines are worked out in logical pixels, each
// point drawn as its block of the bitmap's pixels: a scaled line is the same line, thicker.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <span>

#include "platform/raster/Gdi.h"
#include "platform/raster/GdiObjects.h"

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
      return {};
  }
}

// Every pattern above repeats within this many pixels.
constexpr int kPatternPeriod = 24;

// True when the pixel at position `index` of a styled line is in an "on" run.
bool PatternOn(std::span<const int> pattern, int index) {
  int total = 0;
  for (int run : pattern) total += run;
  int at = index % total;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (at < pattern[i]) return i % 2 == 0;
    at -= pattern[i];
  }
  return true;
}

// The columns a pen tip of the given width covers in its row dy (relative to its centre): a
// square, its corners rounded from width 4 on. False when the row has none.
bool TipSpan(int width, int dy, int& from, int& to) {
  const int lo = -(width / 2), hi = (width - 1) / 2;
  if (dy < lo || dy > hi) return false;
  from = lo;
  to = hi;
  if (width < 4) return true;
  const double radius = width / 2.0;
  const double centre = (lo + hi) / 2.0;
  const double ey = dy - centre;
  const double room = radius * radius - ey * ey;
  if (room < 0) return false;
  // Start from the circle's edge and settle the last pixel with the exact test.
  const double half = std::sqrt(room);
  from = std::max(lo, static_cast<int>(std::floor(centre - half)));
  to = std::min(hi, static_cast<int>(std::ceil(centre + half)));
  auto outside = [&](int x) { return (x - centre) * (x - centre) + ey * ey > radius * radius; };
  while (from <= to && outside(from)) ++from;
  while (from - 1 >= lo && !outside(from - 1)) --from;
  while (to >= from && outside(to)) --to;
  while (to + 1 <= hi && !outside(to + 1)) ++to;
  return from <= to;
}

// Fills the pen tips centred on every point from (x1, y1) to (x2, y2), a horizontal or vertical
// run, one span per (logical) row of the bitmap it reaches: so a long run of a wide pen costs no
// more than the bitmap's rows. A tip's rows are the wider the nearer its middle (row 0), so a
// bitmap row takes the span of the tip row nearest the middle among those that reach it.
void StampRun(Bitmap& bitmap, int x1, int y1, int x2, int y2, int width, COLORREF colour) {
  const std::int64_t left = std::min(x1, x2), right = std::max(x1, x2);
  const std::int64_t top = std::min(y1, y2), bottom = std::max(y1, y2);
  const int lo = -(width / 2), hi = (width - 1) / 2;
  const std::int64_t first = std::max<std::int64_t>(0, top + lo);
  const std::int64_t last = std::min<std::int64_t>(bitmap.LogicalHeight() - 1, bottom + hi);
  for (std::int64_t row = first; row <= last; ++row) {
    const std::int64_t dy = std::clamp<std::int64_t>(0, std::max<std::int64_t>(lo, row - bottom),
                                                     std::min<std::int64_t>(hi, row - top));
    int from = 0, to = 0;
    if (!TipSpan(width, static_cast<int>(dy), from, to)) continue;
    const int y = static_cast<int>(row);
    FillPixels(bitmap, RECT{ClampToInt(left + from), y, ClampToInt(right + to + 1), y + 1}, colour);
  }
}

}  // namespace

HPEN CreatePen(int style, int width, COLORREF colour) {
  if (style < PS_SOLID || style > PS_NULL) style = PS_SOLID;
  return new Pen(style, width < 1 ? 1 : width, colour & 0xFFFFFF);
}

bool MoveToEx(HDC dc, int x, int y, POINT* previous) {
  if (dc == nullptr) return false;
  if (previous != nullptr) *previous = dc->position;
  dc->position = {x, y};
  dc->pen_phase = 0;
  return true;
}

bool LineTo(HDC dc, int x, int y) {
  if (dc == nullptr) return false;
  const POINT from = dc->position;
  dc->position = {x, y};
  const Pen& pen = *dc->pen;
  if (pen.style == PS_NULL || dc->screen) return true;
  Bitmap& bitmap = *dc->bitmap;
  const bool wide = pen.width > 1;
  const std::span<const int> pattern = wide ? std::span<const int>{} : Pattern(pen.style);

  // A wide pen along a row or a column covers whole spans: filled at once rather than point by
  // point, which a very wide pen could not afford.
  if (wide && (from.x == x || from.y == y)) {
    StampRun(bitmap, from.x, from.y, x, y, pen.width, pen.colour);
    const std::int64_t points =
        std::max(std::abs(std::int64_t{x} - from.x), std::abs(std::int64_t{y} - from.y)) + 1;
    dc->pen_phase = static_cast<int>((dc->pen_phase + points) % kPatternPeriod);
    return true;
  }
  // One point of a thin line: the pen colour on the pattern's dashes, the background colour in
  // its gaps when OPAQUE.
  auto plot = [&](int px, int py, std::int64_t phase) {
    if (pattern.empty() || PatternOn(pattern, static_cast<int>(phase % kPatternPeriod))) {
      WritePixel(bitmap, px, py, pen.colour);
    } else if (dc->bk_mode == OPAQUE) {
      WritePixel(bitmap, px, py, dc->bk_colour);
    }
  };
  // A thin line along a row or a column visits only its points on the bitmap; the pattern runs
  // on over the others, so a line far longer than the bitmap costs no more. The end point is
  // left out.
  if (!wide && (from.x == x || from.y == y)) {
    const bool along_x = from.y == y;
    const std::int64_t start = along_x ? from.x : from.y, end = along_x ? x : y;
    const int across = along_x ? y : x;
    const std::int64_t limit = along_x ? bitmap.LogicalWidth() : bitmap.LogicalHeight();
    const std::int64_t count = std::abs(end - start);
    if (across >= 0 && across < (along_x ? bitmap.LogicalHeight() : bitmap.LogicalWidth())) {
      const std::int64_t step = start < end ? 1 : -1;
      // The indices i whose point start + i * step lies in [0, limit).
      const std::int64_t first = std::max<std::int64_t>(0, step > 0 ? -start : start - limit + 1);
      const std::int64_t last = std::min(count, step > 0 ? limit - start : start + 1);
      for (std::int64_t i = first; i < last; ++i) {
        const int at = static_cast<int>(start + i * step);
        plot(along_x ? at : across, along_x ? across : at, dc->pen_phase + i);
      }
    }
    dc->pen_phase = static_cast<int>((dc->pen_phase + count) % kPatternPeriod);
    return true;
  }
  // Bresenham from the start point; the end point itself is left out for thin pens.
  int cx = from.x, cy = from.y;
  const int dx = std::abs(x - cx), sx = cx < x ? 1 : -1;
  const int dy = -std::abs(y - cy), sy = cy < y ? 1 : -1;
  int error = dx + dy;
  while (true) {
    const bool at_end = cx == x && cy == y;
    if (at_end && !wide) break;
    if (wide) {
      StampRun(bitmap, cx, cy, cx, cy, pen.width, pen.colour);
    } else {
      plot(cx, cy, dc->pen_phase);
    }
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
  if (right <= left || bottom <= top || dc->screen) return true;
  const bool outline = dc->pen->style != PS_NULL;
  if (!dc->brush->null) {
    const RECT inside = outline ? RECT{left + 1, top + 1, right - 1, bottom - 1}
                                : RECT{left, top, right - 1, bottom - 1};
    FillPixels(*dc->bitmap, inside, dc->brush->colour);
  }
  if (outline) {
    const POINT saved = dc->position;
    MoveToEx(dc, left, top, nullptr);
    LineTo(dc, right - 1, top);
    LineTo(dc, right - 1, bottom - 1);
    LineTo(dc, left, bottom - 1);
    LineTo(dc, left, top);
    dc->position = saved;
  }
  return true;
}

}  // namespace vocabrix
