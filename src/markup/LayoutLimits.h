// Bounds on what a markup text can ask the layout for.
//
// Counts and sizes come from the text ("<br=2147483647>", image and cell widths, spans) and are
// clamped where they enter the layout, so that no layout sum overflows an int and no loop runs
// for long: a single size is at most kMaxExtent pixels, a position at most kMaxCoordinate from
// the origin (sums are taken in 64 bits and clamped), a break or tab count at most kMaxCount.
// A picture wider or higher than kMaxExtent, or larger than kMaxImageArea pixels, is not made.
// Tables nest at most kMaxTableDepth deep (deeper ones are skipped whole), their spans are at
// most kMaxSpan, and one pass gives all its table grids at most kMaxGridCells positions.
#pragma once

#include <algorithm>
#include <cstdint>

namespace vocabrix {

inline constexpr int kMaxExtent = 32767;
inline constexpr int kMaxCoordinate = 1 << 29;
inline constexpr int kMaxCount = 1000;
inline constexpr std::int64_t kMaxImageArea = std::int64_t{1} << 24;
inline constexpr int kMaxPercent = 1000;
inline constexpr int kMaxTableDepth = 16;
inline constexpr int kMaxSpan = 1000;
inline constexpr std::int64_t kMaxGridCells = std::int64_t{1} << 20;

// A size from the text: 0 to kMaxExtent.
constexpr int ClampExtent(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, 0, kMaxExtent));
}
// A count from the text: 0 to kMaxCount.
constexpr int ClampCount(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, 0, kMaxCount));
}
// A position or a sum of sizes: within kMaxCoordinate of 0 either way.
constexpr int ClampCoordinate(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, -kMaxCoordinate, kMaxCoordinate));
}
// a + b for positions and sizes, clamped as above.
constexpr int AddClamped(std::int64_t a, std::int64_t b) {
  return ClampCoordinate(a + b);
}
// Whether a picture of this size may be made.
constexpr bool FitsPicture(std::int64_t width, std::int64_t height) {
  return width >= 0 && height >= 0 && width <= kMaxExtent && height <= kMaxExtent &&
         width * height <= kMaxImageArea;
}

}  // namespace vocabrix
