// CBitmap, a bitmap object that owns its handle, and the four bitmap helpers the skinned
// windows paint with: load by resource id, measure, copy to a point, tile over a rectangle.
//
// CBitmap deletes its bitmap when it is destroyed or given another; Detach hands the handle
// back without deleting it. The helpers report nothing beyond their return values; an empty or
// missing bitmap draws nothing. UI thread only.
#pragma once

#include <cstdint>

#include "platform/raster/Gdi.h"

namespace vocabrix {

class CBitmap {
 public:
  CBitmap() = default;
  explicit CBitmap(HBITMAP bitmap) : handle_(bitmap) {}
  CBitmap(const CBitmap&) = delete;
  CBitmap& operator=(const CBitmap&) = delete;

  HBITMAP GetSafeHandle() const { return handle_; }
  operator HBITMAP() const { return handle_; }
  // Takes over a handle, deleting the one held before.
  void Attach(HBITMAP bitmap) { handle_.Reset(bitmap); }
  HBITMAP Detach() { return handle_.Release(); }

 private:
  GdiOwner<HBITMAP> handle_;
};

// Loads bitmap resource `id` into the object (replacing and deleting what it held); nonzero on
// success. On failure the object is left empty.
int LoadBitmapResource(CBitmap& bitmap, int id);
// Width and height of the bitmap; (0, 0) when it is empty.
SIZE GetBitmapExtent(const CBitmap& bitmap);
// Copies the whole bitmap to (x, y) with SRCCOPY.
void BlitBitmapAt(const CBitmap& bitmap, HDC dc, int x, int y);
// Whole copies of the bitmap in rows from (left, top) while x < right and y < bottom, so the last
// tile of a row or column may reach past the edge.
void TileBitmapRect(const CBitmap& bitmap, HDC dc, int left, int top, int right, int bottom);

// Of the tiles laid from `start` in steps of `step` (> 0), the first that reaches position 0:
// tiling loops start there, so tiles wholly before the bitmap cost nothing.
std::int64_t FirstTileFrom(int start, int step);

}  // namespace vocabrix
