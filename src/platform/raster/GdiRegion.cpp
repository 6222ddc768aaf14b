/*
 * Wraps a QRegion behind the HRGN handle and answers the Windows region calls from it. Each result
 * that reports a shape goes through Classify, so an empty region, a single rectangle and anything
 * larger map to the three result codes.
 */
#include "platform/raster/GdiRegion.h"

#include "platform/raster/GdiObjects.h"

namespace vocabrix {
namespace {

int Classify(const QRegion& r) {
  if (r.isEmpty()) return NULLREGION;
  return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  auto* region = new Region;
  // Swapped corners are put in order first, so (10, 10, 0, 0) makes the same square as (0, 0, 10,
  // 10); a zero width or height leaves the region empty.
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  if (right > left && bottom > top) region->region = QRegion(left, top, right - left, bottom - top);
  return region;
}

int CombineRgn(HRGN dest, HRGN a, HRGN b, int op) {
  // Only RGN_COPY may leave b null; any unknown op still fails in the switch below.
  if (dest == nullptr || a == nullptr || (op != RGN_COPY && b == nullptr)) return RGN_ERROR;
  switch (op) {
    case RGN_AND:
      dest->region = a->region.intersected(b->region);
      break;
    case RGN_OR:
      dest->region = a->region.united(b->region);
      break;
    case RGN_XOR:
      dest->region = a->region.xored(b->region);
      break;
    case RGN_DIFF:
      dest->region = a->region.subtracted(b->region);
      break;
    case RGN_COPY:
      dest->region = a->region;
      break;
    default:
      return RGN_ERROR;
  }
  return Classify(dest->region);
}

bool PtInRegion(HRGN region, int x, int y) {
  return region != nullptr && region->region.contains(QPoint(x, y));
}

bool EqualRgn(HRGN a, HRGN b) {
  return a != nullptr && b != nullptr && a->region == b->region;
}

int GetRgnBox(HRGN region, RECT* box) {
  if (region == nullptr || box == nullptr) return RGN_ERROR;
  const QRect r = region->region.boundingRect();
  *box = r.isEmpty() ? RECT{} : RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
  return Classify(region->region);
}

}  // namespace vocabrix
