// The area operations of CEffectPainter: backgrounds, gradients, tiles, borders, lines (the
// textures are in EffectTextures.cpp).
#include "drawing/EffectPainter.h"

#include <algorithm>
#include <cstdint>

#include "drawing/BitmapHelpers.h"

namespace vocabrix {
namespace {

int PenStyleFor(BorderStyle style) {
  switch (style) {
    case BorderStyle::Dashed:
      return PS_DASH;
    case BorderStyle::Dotted:
      return PS_DOT;
    case BorderStyle::DashDot:
      return PS_DASHDOT;
    case BorderStyle::DashDotDot:
      return PS_DASHDOTDOT;
    default:
      return PS_SOLID;
  }
}

// Lines wider than this are drawn this wide: the double rules' offsets (twice the width) and
// the rule positions stay in range, and no area the program draws is as large.
constexpr int kMaxLineWidth = 32767;

void Line(HDC dc, int x1, int y1, int x2, int y2) {
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
}

int Channel(int from, int to, int k) {
  return ((64 - k) * from + k * to) / 64;
}

}  // namespace

void CEffectPainter::FillBackground(HDC dc, const RECT& rect, const BackgroundOptions& options) {
  using enum BackgroundEffect;
  const BackgroundEffect effect = options.effect;
  const COLORREF start = options.start, middle = options.middle, end = options.end;
  // Extents in 64 bits: the area may reach from one end of the int range to the other. The
  // middle of an area lies inside it, so it fits an int again.
  const std::int64_t w = WideRectWidth(rect), h = WideRectHeight(rect);
  RECT first = rect, second = rect;
  switch (effect) {
    case HGradient:
    case VGradient:
      FillGradient(dc, rect, start, end, effect == HGradient);
      return;
    case HCGradient:
    case ThreeHGradient:
      first.right = second.left = static_cast<int>(rect.left + w / 2);
      break;
    case VCGradient:
    case ThreeVGradient:
      first.bottom = second.top = static_cast<int>(rect.top + h / 2);
      break;
    default:
      if (effect >= Noise && effect <= Metal) {
        if (w <= 0 || h <= 0) return;
        RenderTexture(ClampToInt(w), ClampToInt(h), options);
        texture_.Draw(dc, rect.left, rect.top);
        return;
      }
      FillRect(dc, &rect, GdiOwner<HBRUSH>(CreateSolidBrush(start)));
      return;
  }
  const bool horizontal = effect == HCGradient || effect == ThreeHGradient;
  if (effect == HCGradient || effect == VCGradient) {
    FillGradient(dc, first, start, end, horizontal);
    FillGradient(dc, second, end, start, horizontal);
  } else {
    FillGradient(dc, first, start, middle, horizontal);
    FillGradient(dc, second, middle, end, horizontal);
  }
}

void CEffectPainter::FillGradient(HDC dc, const RECT& rect, COLORREF from, COLORREF to,
                                  bool horizontal) {
  // In 64 bits: (k + 1) x the extent of a wide area does not fit in an int. Each band edge lies
  // between the area's edges, so it fits again.
  const std::int64_t w = WideRectWidth(rect), h = WideRectHeight(rect);
  auto edge = [](int start, std::int64_t extent, int k) {
    return static_cast<int>(start + ((k * extent) >> 6));
  };
  for (int k = 0; k < 64; ++k) {
    RECT band = rect;
    if (horizontal) {
      band.left = edge(rect.left, w, k);
      band.right = edge(rect.left, w, k + 1);
    } else {
      band.top = edge(rect.top, h, k);
      band.bottom = edge(rect.top, h, k + 1);
    }
    const COLORREF colour =
        RGB(Channel(GetRValue(from), GetRValue(to), k), Channel(GetGValue(from), GetGValue(to), k),
            Channel(GetBValue(from), GetBValue(to), k));
    if (horizontal ? band.right > band.left : band.bottom > band.top) {
      FillRect(dc, &band, GdiOwner<HBRUSH>(CreateSolidBrush(colour)));
    }
  }
}

void CEffectPainter::TileBitmap(HDC dc, int x, int y, int width, int height, HDC source,
                                int source_x, int source_y, int tile_width, int tile_height) {
  if (tile_width <= 0 || tile_height <= 0) return;
  // Only the tiles that reach the bitmap, so a huge area costs no more than the bitmap; positions
  // in 64 bits near the end of the range.
  const std::int64_t right = std::int64_t{x} + width, bottom = std::int64_t{y} + height;
  const std::int64_t last_x = std::min<std::int64_t>(right, GetDeviceCaps(dc, HORZRES));
  const std::int64_t last_y = std::min<std::int64_t>(bottom, GetDeviceCaps(dc, VERTRES));
  for (std::int64_t tx = FirstTileFrom(x, tile_width); tx < last_x; tx += tile_width) {
    for (std::int64_t ty = FirstTileFrom(y, tile_height); ty < last_y; ty += tile_height) {
      BitBlt(dc, static_cast<int>(tx), static_cast<int>(ty),
             static_cast<int>(std::min<std::int64_t>(tile_width, right - tx)),
             static_cast<int>(std::min<std::int64_t>(tile_height, bottom - ty)), source, source_x,
             source_y, SRCCOPY);
    }
  }
}

void CEffectPainter::DrawBorder(HDC dc, const RECT& rect, COLORREF light, COLORREF dark,
                                BorderStyle style, int width) {
  if (style == BorderStyle::None || width < 1) return;
  width = std::min(width, kMaxLineWidth);
  const int pen_style = PenStyleFor(style);
  // The sides run along the middle of the pen, and the inner rules of a double border 2 x width
  // further in; positions beyond the int range are drawn at its ends.
  const int h = width / 2;
  const int L = ClampedAdd(rect.left, h), T = ClampedAdd(rect.top, h),
            R = ClampedAdd(rect.right, -h), B = ClampedAdd(rect.bottom, -h);
  const int d = 2 * width;
  const GdiOwner<HPEN> light_pen(CreatePen(pen_style, width, light));
  const GdiOwner<HPEN> dark_pen(dark != light ? CreatePen(pen_style, width, dark) : nullptr);
  Selection<HPEN> pen(dc, light_pen);
  Line(dc, L, B, L, T);
  LineTo(dc, R, T);
  if (style == BorderStyle::Double) {
    Line(dc, ClampedAdd(L, d), ClampedAdd(B, -d), ClampedAdd(L, d), ClampedAdd(T, d));
    LineTo(dc, ClampedAdd(R, -d), ClampedAdd(T, d));
  }
  if (dark_pen) pen.Switch(dark_pen);
  Line(dc, R, T, R, B);
  LineTo(dc, L, B);
  if (style == BorderStyle::Double) {
    Line(dc, ClampedAdd(R, -d), ClampedAdd(T, d), ClampedAdd(R, -d), ClampedAdd(B, -d));
    LineTo(dc, ClampedAdd(L, d), ClampedAdd(B, -d));
  }
}

void CEffectPainter::DrawStyledLine(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour,
                                    BorderStyle style, int width) {
  if (style == BorderStyle::None || width < 1) return;
  width = std::min(width, kMaxLineWidth);
  const GdiOwner<HPEN> pen(CreatePen(PenStyleFor(style), width, colour));
  const Selection<HPEN> selected(dc, pen);
  Line(dc, x1, y1, x2, y2);
  if (style == BorderStyle::Double) {
    const int d = 2 * width;
    if (x1 != x2) {
      y1 = ClampedAdd(y1, d);
      y2 = ClampedAdd(y2, d);
    }
    if (y1 != y2) {
      x1 = ClampedAdd(x1, d);
      x2 = ClampedAdd(x2, d);
    }
    Line(dc, x1, y1, x2, y2);
  }
}

SIZE CEffectPainter::GetIconSize(HICON icon) {
  const IconInfo info(icon);
  if (!info.ok()) return {};
  return {2 * info.x_hotspot, 2 * info.y_hotspot};
}

SIZE CEffectPainter::GetBitmapSize(HBITMAP bitmap) {
  BITMAP bm;
  if (bitmap == nullptr || GetObject(bitmap, sizeof bm, &bm) == 0) return {};
  return {bm.bmWidth, bm.bmHeight};
}

}  // namespace vocabrix
