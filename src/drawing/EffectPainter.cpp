// The area operations of CEffectPainter: backgrounds, gradients, textures, tiles, borders, lines.
#include "drawing/EffectPainter.h"

#include <algorithm>
#include <cstdint>

#include "drawing/BitmapHelpers.h"
#include "platform/text/CrtRand.h"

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

int Cube(int v) {
  return v * v * v / 16384;
}

// One texture pixel value, stored modulo 256.
std::uint8_t Byte(int v) {
  return static_cast<std::uint8_t>(v);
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

void CEffectPainter::RenderTexture(int width, int height, const BackgroundOptions& options) {
  using enum BackgroundEffect;
  const BackgroundEffect effect = options.effect;
  const int W = width, H = height, G = options.grain & 0xFF;
  // "metal" divides 32767 by the width and the height, "hardbump" by a quarter of the squared
  // height: such areas are left undrawn rather than divided by zero. No texture is wider or
  // higher than 32767 pixels, which keeps the products below in range.
  if (W > CRT_RAND_MAX || H > CRT_RAND_MAX || (effect == HardBump && H < 2)) {
    texture_.Release();  // so that the last texture is not drawn in its place
    return;
  }
  if (texture_.Create(W, H, 8) == nullptr) return;

  auto mix = [](COLORREF a, COLORREF b, int i) {
    return RGB((GetRValue(a) * (128 - i) + GetRValue(b) * i) / 128,
               (GetGValue(a) * (128 - i) + GetGValue(b) * i) / 128,
               (GetBValue(a) * (128 - i) + GetBValue(b) * i) / 128);
  };
  for (int i = 0; i <= 128; ++i) {
    const COLORREF c = mix(options.end, options.middle, i);
    texture_.SetPaletteEntry(i, GetRValue(c), GetGValue(c), GetBValue(c));
  }
  for (int j = 1; j <= 128; ++j) {
    const COLORREF c = mix(options.middle, options.start, j);
    texture_.SetPaletteEntry(127 + j, GetRValue(c), GetGValue(c), GetBValue(c));
  }
  texture_.TintPalette(options.start, options.tint & 0xFF);

  const int D = CRT_RAND_MAX / std::max(2 * G, 1);
  auto R = [D] { return CrtRand() / D; };
  auto N = [&R, G] { return R() - G; };
  std::uint8_t* bits = texture_.Bits();
  const int stride = texture_.Stride();
  // Rows r count from the bottom edge, which is the first row in memory.
  auto each = [&](auto&& value) {
    for (int r = 0; r < H; ++r) {
      std::uint8_t* row = bits + static_cast<std::ptrdiff_t>(r) * stride;
      for (int c = 0; c < W; ++c) row[c] = Byte(value(r, c, row[c]));
    }
  };
  auto bump_y = [H](int r) { return (255 * r) / H - 127; };
  auto bump_x = [W](int c) { return (255 * (W - c)) / W - 127; };

  switch (effect) {
    case Noise:
      each([&](int, int, int) { return 128 + R() - G; });
      break;
    case DiagShade: {
      const int k = (255 - 2 * G) / 2;
      each([&](int r, int c, int) { return G + (r * k) / H + (k * (W - c)) / W + N(); });
      break;
    }
    case HShade: {
      const int m = 255 - 2 * G;
      each([&](int r, int, int) { return G + (r * m) / H + N(); });
      break;
    }
    case VShade: {
      const int m = 255 - 2 * G;
      each([&](int, int c, int) { return G + (m * (W - c)) / W + N(); });
      break;
    }
    case HBump:
      each([&](int r, int, int) { return 128 + (Cube(bump_y(r)) * (128 - G)) / 128 + N(); });
      break;
    case VBump:
      each([&](int, int c, int) { return 128 + (Cube(bump_x(c)) * (128 - G)) / 128 + N(); });
      break;
    case SoftBump:
      each([&](int r, int c, int) {
        int v = 128 + ((Cube(bump_x(c)) + Cube(bump_y(r))) * (128 - G)) / 128;
        if (v < G) v = G;
        if (v > 255 - G) v = 255 - G;
        return v + N();
      });
      break;
    case HardBump: {
      each([&](int r, int, int) { return 128 + ((Cube(bump_y(r)) * (64 - G) * 2) / 128) + N(); });
      const int L = std::min(W / 6, 16);
      const int Q = (H * H) / 4;
      each([&](int r, int c, int v) {
        // Areas narrower than 6 pixels have no bevel (L = 0), only the second grain.
        if (L > 0) {
          const std::int64_t dr = r - H / 2;
          const int M = static_cast<int>((L * dr * dr) / Q) - L + W / 2;
          const int d = c - W / 2;
          if (d > M) v = G + ((W - c) * 128) / L;
          if (M + d < 0) v = (255 - G) - (c * 128) / L;
        }
        return v + N();
      });
      break;
    }
    case Metal: {
      texture_.FillBytes(0);
      const int DW = CRT_RAND_MAX / W, DH = CRT_RAND_MAX / H;
      const int S = std::min(W, H);
      for (int n = 0; n < 200; ++n) {
        const int x0 = CrtRand() / DW;
        const int y0 = CrtRand() / DH;
        const int length = CrtRand() / (CRT_RAND_MAX / S);
        const int v = CrtRand() / 819;
        for (int k = 0; k < length / 2; ++k) {
          if (x0 - k > 0 && y0 + k < H) texture_.SetPixelIndex(x0 - k, y0 + k, v);
          if (x0 + k < W && y0 - k > 0) texture_.SetPixelIndex(W - x0 + k, y0 - k, v);
        }
      }
      const int k2 = (255 - 2 * G - 40) / 2;
      each([&](int r, int c, int v) { return v + (r * k2) / H + (k2 * (W - c)) / W + R(); });
      break;
    }
    default:
      break;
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
