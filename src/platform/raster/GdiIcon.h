// Icons of the raster layer: a colour bitmap and a monochrome mask, as in GDI.
//
// An icon holds its own copies of both bitmaps; its size is (2 x xHotspot, 2 x yHotspot), in
// logical pixels: the mask takes the scale of the colour bitmap (see Gdi.h). The
// mask has a 1 bit where the icon is transparent; the colour bitmap is black there. A colour
// bitmap whose pixels carry alpha bytes other than 0 is an alpha icon: it is blended with its
// alpha instead of masked. HICON is created by CreateIconIndirect, CopyIcon and the loaders of
// GdiResource.h and released with DestroyIcon. User-interface thread only.
#pragma once

#include "platform/raster/GdiDC.h"

namespace vocabrix {

struct Icon;
using HICON = Icon*;

struct ICONINFO {
  bool fIcon = true;
  int xHotspot = 0;
  int yHotspot = 0;
  HBITMAP hbmMask = nullptr;
  HBITMAP hbmColor = nullptr;
};

// Copies the two bitmaps; the hot spot becomes half the colour bitmap's size. nullptr when the
// colour bitmap is missing or the sizes differ.
HICON CreateIconIndirect(const ICONINFO* info);
// Hands out new copies of the bitmaps, which the caller deletes.
bool GetIconInfo(HICON icon, ICONINFO* info);
HICON CopyIcon(HICON icon);
bool DestroyIcon(HICON icon);

enum DrawIconFlags : unsigned { DI_MASK = 1, DI_IMAGE = 2, DI_NORMAL = 3 };
// Draws the icon scaled to cx x cy (0: its own size): mask with SRCAND, colour with SRCINVERT,
// or an alpha blend for alpha icons.
bool DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, unsigned step, HBRUSH brush,
                unsigned flags);

enum DrawStateFlags : unsigned { DST_ICON = 0x3, DSS_NORMAL = 0x0, DSS_DISABLED = 0x20 };
// DrawState for icons: normal, or disabled (embossed: the icon's dark opaque pixels drawn in
// COLOR_3DHILIGHT one pixel down and right, then in COLOR_3DSHADOW in place).
bool DrawState(HDC dc, HBRUSH brush, std::nullptr_t, HICON icon, int data, int x, int y, int cx,
               int cy, unsigned flags);

enum SystemMetric : int {
  SM_CXSCREEN = 0,
  SM_CYSCREEN = 1,
  SM_CXICON = 11,
  SM_CYICON = 12,
  SM_CXSMICON = 49,
  SM_CYSMICON = 50,
};
int GetSystemMetrics(int index);

}  // namespace vocabrix
