/*
 * Small bitmap helpers: loading one from a resource, reading its size, and copying it to a device
 * context once or tiled over a rectangle. The drawing helpers do nothing when the bitmap has no
 * size or cannot be selected into a memory context.
 */
#include "drawing/BitmapHelpers.h"

#include <algorithm>

#include "drawing/EffectPainter.h"
#include "platform/raster/GdiResource.h"

namespace vocabrix {

int LoadBitmapResource(CBitmap& bitmap, int id) {
  // The bitmap held before is deleted rather than detached and lost.
  bitmap.Attach(LoadBitmap(id));
  return bitmap.GetSafeHandle() != nullptr ? 1 : 0;
}

SIZE GetBitmapExtent(const CBitmap& bitmap) {
  return CEffectPainter::GetBitmapSize(bitmap.GetSafeHandle());
}

void BlitBitmapAt(const CBitmap& bitmap, HDC dc, int x, int y) {
  const SIZE size = GetBitmapExtent(bitmap);
  if (size.cx <= 0 || size.cy <= 0) return;
  const SelectedDC memory(dc, bitmap);
  if (memory.ok()) BitBlt(dc, x, y, size.cx, size.cy, memory, 0, 0, SRCCOPY);
}

void TileBitmapRect(const CBitmap& bitmap, HDC dc, int left, int top, int right, int bottom) {
  const SIZE size = GetBitmapExtent(bitmap);
  if (size.cx <= 0 || size.cy <= 0) return;
  const SelectedDC memory(dc, bitmap);
  if (!memory.ok()) return;
  // Only the tiles that reach the bitmap; positions in 64 bits near the end of the range.
  const std::int64_t last_x = std::min(right, GetDeviceCaps(dc, HORZRES));
  const std::int64_t last_y = std::min(bottom, GetDeviceCaps(dc, VERTRES));
  for (std::int64_t y = FirstTileFrom(top, size.cy); y < last_y; y += size.cy) {
    for (std::int64_t x = FirstTileFrom(left, size.cx); x < last_x; x += size.cx) {
      BitBlt(dc, static_cast<int>(x), static_cast<int>(y), size.cx, size.cy, memory, 0, 0, SRCCOPY);
    }
  }
}

std::int64_t FirstTileFrom(int start, int step) {
  // Moves a negative start forward by whole steps to the first tile that reaches 0, keeping the
  // tiles aligned. For example, start -25 with step 10 gives -5, and start -20 gives 0. A
  // non-negative start is kept as it is.
  return start >= 0 ? start : start + (-std::int64_t{start} / step) * step;
}

}  // namespace vocabrix
