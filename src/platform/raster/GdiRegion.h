// Regions of the raster layer: rectangles and their combinations (a region as a window's shape:
// desktop/WindowRegion.h).
//
// HRGN points to a region object; the creator deletes it with DeleteObject, except after a
// successful SetWindowRgn, which takes it over (as Windows does). Coordinates are pixels,
// right and bottom exclusive.
#pragma once

#include "platform/raster/Gdi.h"

namespace vocabrix {

enum RegionCombine : int { RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5 };
// Results of CombineRgn.
enum RegionResult : int { RGN_ERROR = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3 };

HRGN CreateRectRgn(int left, int top, int right, int bottom);
// dest = a <op> b (b is ignored for RGN_COPY); dest may be a or b.
int CombineRgn(HRGN dest, HRGN a, HRGN b, int op);
bool PtInRegion(HRGN region, int x, int y);
bool EqualRgn(HRGN a, HRGN b);
int GetRgnBox(HRGN region, RECT* box);

}  // namespace vocabrix
