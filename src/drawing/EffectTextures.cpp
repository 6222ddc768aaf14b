// The texture backgrounds of CEffectPainter, noise to metal: an 8-bit picture the size of the
// area whose palette runs from the end colour through the middle one to the start colour, its
// indices a shape (a shade, a bump, a bevel, streaks) plus grain from the C runtime's random
// sequence. The sequence is drawn from in a fixed order (pixel by pixel, row by row from the
// bottom), so that a texture is the same for the same seed.
#include <algorithm>
#include <cstdint>

#include "drawing/EffectPainter.h"
#include "platform/text/CrtRand.h"

namespace vocabrix {
namespace {

// ---- the palette ----
// Index 0 is the end colour, kMiddleIndex the middle one, kLastIndex the start colour; each half
// is kHalfSteps steps of a straight blend.
constexpr int kMiddleIndex = 128;
constexpr int kLastIndex = 255;
constexpr int kHalfSteps = 128;

// ---- the shapes ----
// No texture side is longer than this: metal divides the random range by the width and the
// height, and the products of the shapes below stay within an int up to here.
constexpr int kMaxSide = CRT_RAND_MAX;
// A row or column as a position across the area for the bumps: kPositionSpan parts, centred,
// so from -kPositionOffset at one edge to kPositionSpan - kPositionOffset at the other.
constexpr int kPositionSpan = 255;
constexpr int kPositionOffset = 127;
// A position cubed and divided by this keeps within +-125 (127^3 / 16384): a bump's rise and
// fall around the middle index, flat in the centre and steep at the edges.
constexpr int kCubeDivisor = 16384;
// The bump rises kFullLift x (its lift / kFullLift): kFullLift is the lift without grain.
constexpr int kFullLift = 128;
// The hard bump's bevels take a sixth of the width, at most 16 pixels, and ramp through
// kBevelRamp indices across their width.
constexpr int kBevelShare = 6;
constexpr int kMaxBevel = 16;
constexpr int kBevelRamp = 128;
// Metal: kMetalStreaks diagonal streaks, each of one index from 0 to kStreakRoom
// (CRT_RAND_MAX / kStreakDivisor), under a diagonal shade kept kStreakRoom short of the top.
constexpr int kMetalStreaks = 200;
constexpr int kStreakDivisor = 819;
constexpr int kStreakRoom = 40;

// The area's palette: straight blends from the end colour to the middle one (indices 0 to
// 127) and from there to the start colour (128, one step past the middle colour, to 255),
// then moved `tint` percent toward the start colour.
void FillPalette(CDibSurface& texture, const BackgroundOptions& options) {
  auto blend = [&texture](int index, COLORREF from, COLORREF to, int step) {
    auto channel = [step](int a, int b) {
      return static_cast<BYTE>((a * (kHalfSteps - step) + b * step) / kHalfSteps);
    };
    texture.SetPaletteEntry(index, channel(GetRValue(from), GetRValue(to)),
                            channel(GetGValue(from), GetGValue(to)),
                            channel(GetBValue(from), GetBValue(to)));
  };
  for (int index = 0; index < kMiddleIndex; ++index) {
    blend(index, options.end, options.middle, index);
  }
  for (int index = kMiddleIndex; index <= kLastIndex; ++index) {
    blend(index, options.middle, options.start, index - (kMiddleIndex - 1));
  }
  texture.TintPalette(options.start, options.tint & 0xFF);
}

// The grain: the runtime's random numbers scaled to 0 to twice the grain (about), one drawn for
// each use.
class Grain {
 public:
  explicit Grain(int grain) : grain_(grain), divisor_(CRT_RAND_MAX / std::max(2 * grain, 1)) {}
  int grain() const { return grain_; }
  // 0 to about twice the grain.
  int Random() const { return CrtRand() / divisor_; }
  // About -grain to grain.
  int Noise() const { return Random() - grain_; }

 private:
  int grain_;
  int divisor_;
};

// The texture's indices as the shapes address them: rows r counted from the bottom edge (the
// first row in memory), columns c from the left. A small value the shapes take by copy, so that
// the compiler keeps its sizes in registers while the indices are written.
class Pixels {
 public:
  Pixels(CDibSurface& texture, int width, int height)
      : texture_(&texture),
        bits_(texture.Bits()),
        stride_(texture.Stride()),
        width_(width),
        height_(height) {}
  int width() const { return width_; }
  int height() const { return height_; }
  CDibSurface& texture() const { return *texture_; }

  // Sets every index to value(r, c, index now), kept modulo 256, row by row from the bottom.
  template <class Value>
  void Fill(Value&& value) const {
    std::uint8_t* const bits = bits_;
    const int stride = stride_;
    for (int r = 0; r < height_; ++r) {
      std::uint8_t* row = bits + static_cast<std::ptrdiff_t>(r) * stride;
      for (int c = 0; c < width_; ++c) row[c] = static_cast<std::uint8_t>(value(r, c, row[c]));
    }
  }

  // 0 on the bottom row rising toward `range` at the top.
  int RowRise(int r, int range) const { return (r * range) / height_; }
  // `range` on the left column falling toward 0 at the right.
  int ColumnRise(int c, int range) const { return (range * (width_ - c)) / width_; }
  // Positions across the area for the bumps: from the bottom up, and from the right to the left.
  int RowPosition(int r) const { return RowRise(r, kPositionSpan) - kPositionOffset; }
  int ColumnPosition(int c) const { return ColumnRise(c, kPositionSpan) - kPositionOffset; }

 private:
  CDibSurface* texture_;
  std::uint8_t* bits_;
  int stride_;
  int width_;
  int height_;
};

// How far a bump stands out from the middle index at a cubed position, for a lift of `lift`
// parts of kFullLift.
int Bump(int cubed, int lift) {
  return (cubed * lift) / kFullLift;
}

int Cube(int position) {
  return position * position * position / kCubeDivisor;
}

void DrawNoise(Pixels pixels, Grain grain) {
  pixels.Fill([&](int, int, int) { return kMiddleIndex + grain.Noise(); });
}

// From the grain at the bottom right rising toward the top left.
void DrawDiagonalShade(Pixels pixels, Grain grain) {
  const int g = grain.grain();
  const int half_range = (kLastIndex - 2 * g) / 2;  // each direction rises through half
  pixels.Fill([&](int r, int c, int) {
    return g + pixels.RowRise(r, half_range) + pixels.ColumnRise(c, half_range) + grain.Noise();
  });
}

// From the grain at the bottom rising toward the top.
void DrawRowShade(Pixels pixels, Grain grain) {
  const int g = grain.grain();
  const int range = kLastIndex - 2 * g;
  pixels.Fill([&](int r, int, int) { return g + pixels.RowRise(r, range) + grain.Noise(); });
}

// From the grain at the right rising toward the left.
void DrawColumnShade(Pixels pixels, Grain grain) {
  const int g = grain.grain();
  const int range = kLastIndex - 2 * g;
  pixels.Fill([&](int, int c, int) { return g + pixels.ColumnRise(c, range) + grain.Noise(); });
}

// Rows falling from the middle index toward the bottom and rising toward the top, flat across
// the middle rows.
void DrawRowBump(Pixels pixels, Grain grain) {
  const int lift = kFullLift - grain.grain();
  pixels.Fill([&](int r, int, int) {
    return kMiddleIndex + Bump(Cube(pixels.RowPosition(r)), lift) + grain.Noise();
  });
}

// Columns falling from the middle index toward the right and rising toward the left, flat
// across the middle columns.
void DrawColumnBump(Pixels pixels, Grain grain) {
  const int lift = kFullLift - grain.grain();
  pixels.Fill([&](int, int c, int) {
    return kMiddleIndex + Bump(Cube(pixels.ColumnPosition(c)), lift) + grain.Noise();
  });
}

// Both bumps together, held to the grain's distance from either end before the noise (a grain
// past the middle leaves kLastIndex - grain everywhere).
void DrawSoftBump(Pixels pixels, Grain grain) {
  const int g = grain.grain();
  const int lift = kFullLift - g;
  pixels.Fill([&](int r, int c, int) {
    const int cubed = Cube(pixels.ColumnPosition(c)) + Cube(pixels.RowPosition(r));
    int v = kMiddleIndex + Bump(cubed, lift);
    if (v < g) v = g;
    if (v > kLastIndex - g) v = kLastIndex - g;
    return v + grain.Noise();
  });
}

// A row bump whose lift loses twice the grain, then bevels down the left side (high indices,
// toward the start colour) and the right side (low indices, toward the end colour), as wide as
// the bevel on the middle row and narrowing to nothing at the top and bottom; each pixel gets a
// second grain. A texture needs two rows for it.
void DrawHardBump(Pixels pixels, Grain grain) {
  const int g = grain.grain();
  const int width = pixels.width(), height = pixels.height();
  pixels.Fill([&](int r, int, int) {
    return kMiddleIndex + Bump(Cube(pixels.RowPosition(r)), kFullLift - 2 * g) + grain.Noise();
  });
  // Areas narrower than kBevelShare pixels have no bevel (0), only the second grain.
  const int bevel = std::min(width / kBevelShare, kMaxBevel);
  const int quarter_height_squared = (height * height) / 4;
  pixels.Fill([&](int r, int c, int v) {
    if (bevel > 0) {
      // How far from the centre column the bevels begin on row r, right of it and left of it:
      // half the width less the bevel on the middle row, half the width on the top and bottom
      // rows, along a parabola.
      const std::int64_t from_middle_row = r - height / 2;
      const int inner_edge =
          static_cast<int>((bevel * from_middle_row * from_middle_row) / quarter_height_squared) -
          bevel + width / 2;
      const int from_centre_column = c - width / 2;
      if (from_centre_column > inner_edge) v = g + ((width - c) * kBevelRamp) / bevel;
      if (inner_edge + from_centre_column < 0) v = (kLastIndex - g) - (c * kBevelRamp) / bevel;
    }
    return v + grain.Noise();
  });
}

// Diagonal streaks in pairs, then a diagonal shade from the bottom right rising toward the top
// left with the grain added (not centred).
void DrawMetal(Pixels pixels, Grain grain) {
  const int width = pixels.width(), height = pixels.height();
  CDibSurface& texture = pixels.texture();
  texture.FillBytes(0);
  // Divisors that scale a random number to a column, a row and a streak length (up to the
  // shorter side).
  const int per_column = CRT_RAND_MAX / width, per_row = CRT_RAND_MAX / height;
  const int per_length = CRT_RAND_MAX / std::min(width, height);
  for (int n = 0; n < kMetalStreaks; ++n) {
    const int x = CrtRand() / per_column;
    const int y = CrtRand() / per_row;  // rows here count from the top
    const int length = CrtRand() / per_length;
    const int index = CrtRand() / kStreakDivisor;
    // Half the length from (x, y) down to the left, and from (width - x, y) up to the right: the
    // first streak turned over. The first runs while right of column 0 and above the bottom
    // edge; the second while x + k (not its own column, which SetPixelIndex keeps on the
    // texture) is left of the right edge and its row below the top row.
    for (int k = 0; k < length / 2; ++k) {
      if (x - k > 0 && y + k < height) texture.SetPixelIndex(x - k, y + k, index);
      if (x + k < width && y - k > 0) texture.SetPixelIndex(width - x + k, y - k, index);
    }
  }
  const int half_range = (kLastIndex - 2 * grain.grain() - kStreakRoom) / 2;
  pixels.Fill([&](int r, int c, int v) {
    return v + pixels.RowRise(r, half_range) + pixels.ColumnRise(c, half_range) + grain.Random();
  });
}

// The shape of each texture effect.
struct TextureShape {
  BackgroundEffect effect;
  void (*draw)(Pixels pixels, Grain grain);
};
constexpr TextureShape kShapes[] = {
    {BackgroundEffect::Noise, DrawNoise},       {BackgroundEffect::DiagShade, DrawDiagonalShade},
    {BackgroundEffect::HShade, DrawRowShade},   {BackgroundEffect::VShade, DrawColumnShade},
    {BackgroundEffect::HBump, DrawRowBump},     {BackgroundEffect::VBump, DrawColumnBump},
    {BackgroundEffect::SoftBump, DrawSoftBump}, {BackgroundEffect::HardBump, DrawHardBump},
    {BackgroundEffect::Metal, DrawMetal},
};

}  // namespace

void CEffectPainter::RenderTexture(int width, int height, const BackgroundOptions& options) {
  const BackgroundEffect effect = options.effect;
  // An area too large for the texture, or a hard bump of one row (it divides by a quarter of the
  // squared height), is left undrawn; the last texture is released so that it is not drawn in
  // its place.
  if (width > kMaxSide || height > kMaxSide ||
      (effect == BackgroundEffect::HardBump && height < 2)) {
    texture_.Release();
    return;
  }
  if (texture_.Create(width, height, 8) == nullptr) return;
  FillPalette(texture_, options);
  Pixels pixels(texture_, width, height);
  const Grain grain(options.grain & 0xFF);
  for (const TextureShape& shape : kShapes) {
    if (shape.effect == effect) shape.draw(pixels, grain);
  }
}

}  // namespace vocabrix
