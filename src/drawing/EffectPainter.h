// CEffectPainter: the drawing-effects component of the markup renderer and its display control.
//
// Area operations fill a rectangle with a background effect (solid, 64-band gradients, palette
// textures made from the C runtime's random sequence), tile an image, and draw styled borders and
// lines. Image operations draw bitmaps, icons and strip cells scaled, keyed, recoloured,
// shadowed and alpha-blended (effect numbers and flags in Effects.h). Rectangles are in the
// destination DC's logical pixels; colours are COLORREF. On a DC of a higher scale (Gdi.h) the
// same effect is drawn scaled: gradient bands and texture grains cover their logical pixels,
// while blends, shadows and their blur work on every pixel of the DC. The painter keeps the last
// texture surface and the alpha-seen flag of the last image operation; every other GDI object is
// made and released within the call. Nothing reports errors: what cannot be made is not drawn. UI
// thread only; the textures advance the calling thread's random sequence (CrtRand).
#pragma once

#include "drawing/DibSurface.h"
#include "drawing/Effects.h"
#include "platform/raster/Gdi.h"
#include "platform/raster/GdiIcon.h"

namespace vocabrix {

// What an image operation does to its picture besides placing it: the colour key, the effect
// flags and their colour, and the shadow request. Meant for designated initialisers, e.g.
// {.use_key = true, .key = RGB(255, 0, 255), .flags = ImgShadow, .shadow = true, .dx = 4, .dy = 4}.
struct ImageEffectOptions {
  bool use_key = false;  // pixels of exactly the key colour are transparent
  COLORREF key = 0;
  int flags = 0;               // ImageEffect bits
  COLORREF effect_colour = 0;  // the colour of ImgColorize and of the shadow
  // The shadow request: with ImgShadow or ImgSoftShadow in the flags the picture casts its
  // shadow at (dx, dy) from itself, a soft one blurred over a blur_width x blur_height window;
  // without either the picture itself moves by (dx, dy).
  bool shadow = false;
  int dx = 0;
  int dy = 0;
  int blur_width = 0;
  int blur_height = 0;
};

// What a background fill paints besides its rectangle: the effect and its three colours, and
// for the textures their grain and tint. Meant for designated initialisers, e.g.
// {.effect = BackgroundEffect::ThreeVGradient, .start = a, .middle = b, .end = c}.
struct BackgroundOptions {
  BackgroundEffect effect = BackgroundEffect::Solid;
  // Solid fills take `start`; two-colour gradients run from `start` to `end` (the centred ones
  // back again), three-colour ones through `middle`; the textures' palette runs from `end`
  // through `middle` to `start`.
  COLORREF start = 0;
  COLORREF middle = 0;
  COLORREF end = 0;
  int grain = 0;  // the low byte is the noise amplitude
  int tint = 0;   // the low byte is the percentage (up to 100) the palette moves toward `start`
};

class CEffectPainter {
 public:
  CEffectPainter() = default;
  virtual ~CEffectPainter() = default;
  CEffectPainter(const CEffectPainter&) = delete;
  CEffectPainter& operator=(const CEffectPainter&) = delete;

  // ---- area operations ----
  // Effect numbers outside 1..15 (the transparent one included) fill solid.
  void FillBackground(HDC dc, const RECT& rect, const BackgroundOptions& options);
  // 64 bands from `from` to `to`, left to right when horizontal, else top to bottom.
  void FillGradient(HDC dc, const RECT& rect, COLORREF from, COLORREF to, bool horizontal);
  // Copies of the source block over the area, cut at its right and bottom edges. A tile size
  // below 1 draws nothing.
  void TileBitmap(HDC dc, int x, int y, int width, int height, HDC source, int source_x,
                  int source_y, int tile_width, int tile_height);
  // Light colour on the left and top sides, dark on the right and bottom. A border or a line of
  // BorderStyle::None, or narrower than 1, is not drawn.
  void DrawBorder(HDC dc, const RECT& rect, COLORREF light, COLORREF dark, BorderStyle style,
                  int width);
  void DrawStyledLine(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour, BorderStyle style,
                      int width);
  static SIZE GetIconSize(HICON icon);        // (2 x hot spot); (0, 0) for none
  static SIZE GetBitmapSize(HBITMAP bitmap);  // (0, 0) for none

  // ---- image operations ----
  // The picture is drawn scaled to width x height at (x, y), with the effects of `options`.
  void DrawBitmapEffect(HDC dc, int x, int y, int width, int height, HBITMAP bitmap,
                        const ImageEffectOptions& options);
  // Icons are keyed by their mask: the options' key is not used.
  void DrawIconEffect(HDC dc, int x, int y, int width, int height, HICON icon,
                      const ImageEffectOptions& options);
  // Cell `index` of a strip of equal cells numbered row by row from the top left.
  void DrawStripCell(HDC dc, int x, int y, int width, int height, HBITMAP strip, int index,
                     SIZE cell, const ImageEffectOptions& options);
  // A new 32-bit DIB section (the caller deletes it) holding the bitmap's top-left
  // width x height pixels with the key, flags and effect colour of `options` applied (the shadow
  // request is not used); see the .cpp for the order.
  HBITMAP MakeEffectCopy(HBITMAP bitmap, int width, int height, const ImageEffectOptions& options);
  // Blends the source block onto the destination with the source pixels' alpha.
  void BlendWithAlpha(HDC dc, int x, int y, int width, int height, HDC source, int source_x,
                      int source_y);
  // Darkens the destination by the blue channel of the shadow image (white casts nothing), the
  // image shrunk and box-blurred with a bw x bh window when soft.
  void DrawShadow(HDC dc, int x, int y, int width, int height, HBITMAP shadow_image, bool soft,
                  int bw, int bh);
  // A new icon of the given size (the caller destroys it).
  static HICON StretchIcon(HICON icon, int width, int height);

  bool alpha_seen() const { return alpha_seen_; }
  const CDibSurface& texture() const { return texture_; }

 private:
  // The texture of a texture effect (Noise to Metal) at the given size, into texture_.
  void RenderTexture(int width, int height, const BackgroundOptions& options);
  // Draws an effect copy of the work bitmap (mask, image and shadow) at its position.
  void DrawWorkBitmap(HDC dc, int x, int y, int width, int height, HBITMAP work,
                      const ImageEffectOptions& options);
  // The shadow request of `options` for a picture at (x, y): with ImgShadow or ImgSoftShadow,
  // the shadow of `source`'s opaque pixels in the effect colour at (x + dx, y + dy); without
  // either, the picture itself moves there (x and y are updated).
  void CastShadow(HDC dc, int& x, int& y, int width, int height, HBITMAP source,
                  const ImageEffectOptions& options);

  CDibSurface texture_;
  bool alpha_seen_ = false;
};

}  // namespace vocabrix
