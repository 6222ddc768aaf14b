/*
 * Makes the grayscale and darker resting icons for the image button. DeriveIcon reads the hot
 * icon's information, sets its bitmaps to a scale of 1, copies each colour pixel through a
 * recolour function into a new bitmap, restores the scale, then builds an icon from the hot icon's
 * mask and the new bitmap.
 */
#include "controls/IconButtonIcons.h"

#include "platform/raster/Gdi.h"

namespace vocabrix {
namespace {

COLORREF Gray(COLORREF c) {
  const int luminance =
      static_cast<int>(0.587 * GetGValue(c) + 0.114 * GetBValue(c) + 0.299 * GetRValue(c)) & 0xFF;
  return RGB(luminance, luminance, luminance);
}

COLORREF Darker(COLORREF c) {
  // The result is truncated toward zero: 200 becomes 150, and 101 becomes 75.75, so 75.
  auto darker = [](BYTE channel) { return static_cast<int>(channel - 0.25 * channel); };
  return RGB(darker(GetRValue(c)), darker(GetGValue(c)), darker(GetBValue(c)));
}

template <typename Recolour>
HICON DeriveIcon(HICON hot, Recolour recolour) {
  const IconInfo info(hot);
  if (!info.ok()) return nullptr;
  struct ScreenDC {
    HDC dc = GetDC(nullptr);
    ~ScreenDC() { ReleaseDC(nullptr, dc); }
  } screen;
  const GdiOwner<HDC> source_dc(CreateCompatibleDC(screen.dc));
  const GdiOwner<HDC> target_dc(CreateCompatibleDC(screen.dc));
  if (screen.dc == nullptr || !source_dc || !target_dc) return nullptr;

  // Every pixel is recoloured, also those of an icon made at a screen's scale: the copies are
  // looked at pixel for pixel, and the derived icon gets the scale back.
  const int scale = GetBitmapScale(info.colour);
  if (!SetBitmapScale(info.colour, 1) || !SetBitmapScale(info.mask, 1)) return nullptr;
  BITMAP description;
  if (GetObject(info.colour, sizeof description, &description) == 0) return nullptr;
  // The size in pixels at scale 1. For example, a hot spot of (8, 8) at scale 2 gives a 32 x 32
  // bitmap.
  const int width = 2 * info.x_hotspot * scale;
  const int height = 2 * info.y_hotspot * scale;
  const GdiOwner<HBITMAP> colour(
      CreateBitmap(width, height, description.bmPlanes, description.bmBitsPixel, nullptr));
  if (!colour) return nullptr;
  {
    const Selection<HBITMAP> from(source_dc, info.colour);
    const Selection<HBITMAP> to(target_dc, colour);
    if (!from.ok() || !to.ok()) return nullptr;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x)
        SetPixel(target_dc, x, y, recolour(GetPixel(source_dc, x, y)));
    }
  }
  // The mask is set back to the saved scale as well, because the derived icon shares it with the
  // hot icon.
  if (!SetBitmapScale(colour, scale) || !SetBitmapScale(info.mask, scale)) return nullptr;
  ICONINFO derived{true, 0, 0, info.mask, colour};
  return CreateIconIndirect(&derived);
}

}  // namespace

HICON MakeGrayIcon(HICON hot) {
  return DeriveIcon(hot, Gray);
}

HICON MakeDarkerIcon(HICON hot) {
  return DeriveIcon(hot, Darker);
}

}  // namespace vocabrix
