// Every path through BitBlt, StretchBlt and PatBlt against checksums of their results: each
// raster operation, each pair of depths (32-bit, 8-bit with a palette, monochrome), copies and
// stretches, blocks cut at every edge of either bitmap, overlapping copies within one bitmap
// and bitmaps of different scales. The checksums were taken from the blit as it was before it
// was cut into named steps; a change of any pixel, alpha byte or palette index shows here.
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Checksum.h"
#include "platform/raster/Gdi.h"

namespace vocabrix {
namespace {

// A pixel pattern made from a seed: the same bytes on every run.
class Pattern {
 public:
  explicit Pattern(std::uint32_t seed) : state_(seed * 2654435761u + 1) {}
  std::uint32_t Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return state_ >> 8;
  }

 private:
  std::uint32_t state_;
};

// The few colours the 32-bit patterns are made of, so that a monochrome conversion meets its
// background colour often.
constexpr std::uint32_t kColours[] = {0x000000, 0xFFFFFF, 0x00FF00, 0x123456, 0xC0C0C0, 0x800080};
constexpr std::uint32_t kAlphas[] = {0x00000000, 0xFF000000, 0x80000000};

// A DIB section of `width` x `height` logical pixels at `scale`, depth `bits` (1, 8 or 32),
// rows bottom-up or top-down, filled from `seed`. 8-bit sections take palette `palette` (0 or
// 1: two different tables), monochrome ones black and white.
struct Surface {
  Surface(int width, int height, int bits, std::uint32_t seed, int scale = 1,
          bool bottom_up = false, int palette = 0) {
    std::vector<std::uint8_t> info(sizeof(BITMAPINFOHEADER) + 256 * 4);
    BITMAPINFOHEADER header;
    header.biWidth = width * scale;
    header.biHeight = (bottom_up ? 1 : -1) * height * scale;
    header.biBitCount = static_cast<std::uint16_t>(bits);
    std::memcpy(info.data(), &header, sizeof header);
    std::uint8_t* table = info.data() + sizeof header;
    if (bits == 1) {
      std::memset(table + 4, 0xFF, 3);
    } else if (bits == 8) {
      for (int i = 0; i < 256; ++i) {
        const int j = palette == 0 ? i : 255 - i;
        table[4 * i] = static_cast<std::uint8_t>(j * 7);        // blue
        table[4 * i + 1] = static_cast<std::uint8_t>(255 - j);  // green
        table[4 * i + 2] = static_cast<std::uint8_t>(j);        // red
      }
    }
    void* memory = nullptr;
    bitmap.Reset(CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(info.data()),
                                  DIB_RGB_COLORS, &memory, nullptr, 0));
    EXPECT_TRUE(bitmap);
    if (!bitmap) return;
    if (scale != 1) {
      EXPECT_TRUE(SetBitmapScale(bitmap, scale));
    }
    BITMAP bm;
    GetObject(bitmap, sizeof bm, &bm);
    pixels = static_cast<std::uint8_t*>(memory);
    size = static_cast<std::size_t>(bm.bmWidthBytes) * static_cast<std::size_t>(height * scale);
    Pattern pattern(seed);
    if (bits == 32) {
      auto* p = reinterpret_cast<std::uint32_t*>(pixels);
      for (std::size_t i = 0; i < size / 4; ++i) {
        const std::uint32_t r = pattern.Next();
        p[i] = kColours[r % std::size(kColours)] | kAlphas[(r >> 4) % std::size(kAlphas)];
      }
    } else {
      for (std::size_t i = 0; i < size; ++i) {
        const std::uint32_t r = pattern.Next();
        // 8-bit: mostly a few indices, so that palettes line up with the 32-bit colours.
        pixels[i] = static_cast<std::uint8_t>(bits == 8 && r % 3 != 0 ? r % 4 : r);
      }
    }
  }

  std::uint64_t Checksum() const {
    test::Checksum sum;
    sum.AddBytes(pixels, size);
    return sum.value();
  }

  GdiOwner<HBITMAP> bitmap;
  std::uint8_t* pixels = nullptr;
  std::size_t size = 0;
};

struct Side {
  int width, height, bits;
  int scale = 1;
  bool bottom_up = false;
  int palette = 0;
};

enum class Call { kBitBlt, kStretchBlt, kPatBlt };

struct Case {
  const char* name;
  Side dest;
  Side source;  // bits 0: no source DC
  Call call;
  int x, y, w, h;
  int sx, sy, sw, sh;
  std::uint32_t rop;
  bool same_bitmap = false;  // the source is the destination itself
  bool result = true;
  std::uint64_t checksum = 0;
};

constexpr std::uint32_t kKeepDest = 0x00AA0029;  // an operation the layer does not know

constexpr Side k32{24, 16, 32};
constexpr Side k32b{24, 16, 32, 1, true};
constexpr Side k8{20, 12, 8};
constexpr Side k8other{20, 12, 8, 1, true, 1};
constexpr Side k1{40, 10, 1};
constexpr Side kNone{0, 0, 0};

// clang-format off
const Case kCases[] = {
    // Copies and every raster operation between 32-bit bitmaps.
    {"32 copy", k32, k32b, Call::kBitBlt, 3, 2, 15, 11, 4, 1, 0, 0, SRCCOPY, false, true, 0x2833c39b280d82ddull},
    {"32 paint", k32, k32b, Call::kBitBlt, 3, 2, 15, 11, 4, 1, 0, 0, SRCPAINT, false, true, 0x1c3e53fc923e5ab4ull},
    {"32 and", k32, k32b, Call::kBitBlt, 3, 2, 15, 11, 4, 1, 0, 0, SRCAND, false, true, 0x6676ed4f0306a5b4ull},
    {"32 invert", k32, k32b, Call::kBitBlt, 3, 2, 15, 11, 4, 1, 0, 0, SRCINVERT, false, true, 0xd4227303648e7eb5ull},
    {"32 not source", k32, k32b, Call::kBitBlt, 3, 2, 15, 11, 4, 1, 0, 0, NOTSRCCOPY, false, true, 0x9a40a8045f7df435ull},
    {"32 unknown operation", k32, k32b, Call::kBitBlt, 3, 2, 15, 11, 4, 1, 0, 0, kKeepDest, false, true, 0xa4e4f41b354e90cdull},
    {"32 destination invert", k32, kNone, Call::kPatBlt, 3, 2, 15, 11, 0, 0, 0, 0, DSTINVERT, false, true, 0xbfa6d376ba838234ull},
    {"32 blackness", k32, kNone, Call::kPatBlt, -3, 5, 40, 4, 0, 0, 0, 0, BLACKNESS, false, true, 0xe565f4576d973d30ull},
    {"32 whiteness", k32, kNone, Call::kPatBlt, 20, -2, 9, 9, 0, 0, 0, 0, WHITENESS, false, true, 0xcba2aee9a599ec9dull},
    {"32 whiteness by BitBlt", k32, kNone, Call::kBitBlt, 1, 1, 5, 5, 0, 0, 0, 0, WHITENESS, false, true, 0xb067cb10cc5013cdull},
    {"PatBlt refuses a source operation", k32, kNone, Call::kPatBlt, 0, 0, 5, 5, 0, 0, 0, 0, SRCCOPY, false, false, 0xa4e4f41b354e90cdull},
    // Palette and monochrome sources onto 32 bits.
    {"8 to 32 copy", k32, k8, Call::kBitBlt, 2, 3, 18, 10, 1, 1, 0, 0, SRCCOPY, false, true, 0x8dadb6d747660a4full},
    {"8 to 32 invert", k32, k8, Call::kBitBlt, 2, 3, 18, 10, 1, 1, 0, 0, SRCINVERT, false, true, 0x54e67658ae8a060full},
    {"1 to 32 copy", k32, k1, Call::kBitBlt, 0, 0, 24, 16, 9, 0, 0, 0, SRCCOPY, false, true, 0x9f3669444fac7e39ull},
    {"1 to 32 and", k32b, k1, Call::kBitBlt, 0, 0, 24, 16, 9, 0, 0, 0, SRCAND, false, true, 0xd8b66026152b3818ull},
    // Onto 8 bits and onto monochrome.
    {"32 to 8 copy", k8, k32, Call::kBitBlt, 1, 1, 17, 9, 2, 2, 0, 0, SRCCOPY, false, true, 0xf027f298fb2bca51ull},
    {"8 to 8 same palette", k8, k8, Call::kBitBlt, 1, 1, 17, 9, 2, 2, 0, 0, SRCCOPY, false, true, 0x2680737d0b923350ull},
    {"8 to 8 other palette", k8, k8other, Call::kBitBlt, 1, 1, 17, 9, 2, 2, 0, 0, SRCCOPY, false, true, 0x3ef8c89a4bc48f7dull},
    {"8 paint", k8, k8, Call::kBitBlt, 0, 0, 20, 12, 0, 0, 0, 0, SRCPAINT, false, true, 0xaee4fd0373049864ull},
    {"8 destination invert", k8, kNone, Call::kPatBlt, 2, 2, 10, 10, 0, 0, 0, 0, DSTINVERT, false, true, 0x85ed174870339521ull},
    {"8 whiteness", k8other, kNone, Call::kPatBlt, 2, 2, 10, 10, 0, 0, 0, 0, WHITENESS, false, true, 0x4aa012873caba776ull},
    {"8 not source", k8, k32, Call::kBitBlt, 0, 0, 20, 12, 0, 0, 0, 0, NOTSRCCOPY, false, true, 0xeb3b8401ea042b5bull},
    {"32 to 1 copy", k1, k32, Call::kBitBlt, 5, 0, 30, 10, 0, 3, 0, 0, SRCCOPY, false, true, 0xbebbb457e51ffb04ull},
    {"8 to 1 copy", k1, k8, Call::kBitBlt, 5, 0, 30, 10, 0, 1, 0, 0, SRCCOPY, false, true, 0x6f0a9d18d9782160ull},
    {"1 to 1 invert", k1, k1, Call::kBitBlt, 3, 1, 33, 8, 1, 0, 0, 0, SRCINVERT, false, true, 0x1da60b7066ef0635ull},
    {"1 destination invert", k1, kNone, Call::kPatBlt, 3, 1, 33, 8, 0, 0, 0, 0, DSTINVERT, false, true, 0x361005a626541605ull},
    {"1 whiteness", k1, kNone, Call::kPatBlt, 3, 1, 33, 8, 0, 0, 0, 0, WHITENESS, false, true, 0x5d43b4ce16f59734ull},
    // Stretches, up and down, in each direction.
    {"stretch 32 up", k32, k32b, Call::kStretchBlt, 1, 1, 22, 14, 3, 2, 7, 5, SRCCOPY, false, true, 0x501a69d129c4c12dull},
    {"stretch 32 down", k32, k32b, Call::kStretchBlt, 1, 1, 7, 5, 0, 0, 24, 16, SRCCOPY, false, true, 0x84d086a446a8b340ull},
    {"stretch 32 and", k32, k32b, Call::kStretchBlt, 0, 2, 24, 9, 1, 0, 20, 16, SRCAND, false, true, 0xc8d10a30afe1b92dull},
    {"stretch width only", k32, k32b, Call::kStretchBlt, 0, 0, 24, 16, 0, 0, 5, 16, SRCCOPY, false, true, 0xf3e14a37f16c2835ull},
    {"stretch 8 to 32", k32, k8, Call::kStretchBlt, 2, 2, 21, 13, 0, 0, 9, 4, SRCINVERT, false, true, 0xbcd62895dabedd33ull},
    {"stretch 1 to 32", k32, k1, Call::kStretchBlt, 0, 0, 24, 16, 3, 1, 31, 7, SRCCOPY, false, true, 0xe5886ea9f9cfe40dull},
    {"stretch 32 to 8", k8, k32, Call::kStretchBlt, 0, 0, 20, 12, 2, 2, 11, 13, SRCCOPY, false, true, 0x4458765aceca4ba6ull},
    {"stretch 32 to 1", k1, k32b, Call::kStretchBlt, 0, 0, 40, 10, 0, 0, 24, 16, SRCCOPY, false, true, 0x9b35691d7057ce05ull},
    {"stretch from beyond the source", k32, k32b, Call::kStretchBlt, 0, 0, 24, 16, -6, -4, 36, 24, SRCCOPY, false, true, 0xcbe293612d7beaecull},
    // Blocks cut at each edge of the destination and of the source.
    {"off the destination's top left", k32, k32b, Call::kBitBlt, -5, -3, 20, 12, 0, 0, 0, 0, SRCCOPY, false, true, 0x0b20b090f5f4b99dull},
    {"off the destination's bottom right", k32, k32b, Call::kBitBlt, 15, 10, 20, 12, 0, 0, 0, 0, SRCPAINT, false, true, 0x9d27ff1e4a8fa358ull},
    {"off the source's top left", k32, k32b, Call::kBitBlt, 2, 2, 20, 12, -4, -3, 0, 0, SRCCOPY, false, true, 0x9c137ea591fff784ull},
    {"off the source's bottom right", k32, k32b, Call::kBitBlt, 0, 0, 24, 16, 10, 8, 0, 0, SRCINVERT, false, true, 0x22b708d2f6767d84ull},
    {"8 off the source's left", k32, k8, Call::kBitBlt, 0, 0, 24, 16, -7, 0, 0, 0, SRCCOPY, false, true, 0xb67a11dc6e78abccull},
    {"1 off the source's right", k32, k1, Call::kBitBlt, 0, 0, 24, 16, 30, -2, 0, 0, SRCCOPY, false, true, 0xa90cc8b7bf3124e9ull},
    {"entirely off the destination", k32, k32b, Call::kBitBlt, 24, 0, 10, 10, 0, 0, 0, 0, SRCCOPY, false, true, 0xa4e4f41b354e90cdull},
    {"entirely off the source", k32, k32b, Call::kBitBlt, 0, 0, 10, 10, 24, 0, 0, 0, SRCCOPY, false, true, 0xa4e4f41b354e90cdull},
    {"far out of range", k32, k32b, Call::kBitBlt, -2000000000, 0, 2000000010, 16, -1999999998, 0, 0, 0, SRCCOPY, false, true, 0x183f50c96c265e2dull},
    {"a huge stretch", k32, k32b, Call::kStretchBlt, -1000000000, 0, 2000000000, 16, 0, 0, 24, 16, SRCCOPY, false, true, 0x278021ec379ea445ull},
    {"huge blocks stretched by a pixel", k32, k32b, Call::kStretchBlt, -1000000000, 0, 2000000000, 16, -1000000000, 0, 2000000001, 16, SRCCOPY, false, true, 0x2a7d2b805e7c9c09ull},
    // Refused blocks.
    {"no width", k32, k32b, Call::kBitBlt, 0, 0, 0, 5, 0, 0, 0, 0, SRCCOPY, false, false, 0xa4e4f41b354e90cdull},
    {"negative height", k32, k32b, Call::kStretchBlt, 0, 0, 5, -5, 0, 0, 5, 5, SRCCOPY, false, false, 0xa4e4f41b354e90cdull},
    {"no source width", k32, k32b, Call::kStretchBlt, 0, 0, 5, 5, 0, 0, 0, 5, SRCCOPY, false, false, 0xa4e4f41b354e90cdull},
    {"no source", k32, kNone, Call::kBitBlt, 0, 0, 5, 5, 0, 0, 0, 0, SRCCOPY, false, false, 0xa4e4f41b354e90cdull},
    // Within one bitmap, the blocks overlapping.
    {"overlap right and down", k32, kNone, Call::kBitBlt, 3, 2, 18, 12, 0, 0, 0, 0, SRCCOPY, true, true, 0x98ff6e971c9f5ca9ull},
    {"overlap left and up", k32b, kNone, Call::kBitBlt, 0, 0, 18, 12, 3, 2, 0, 0, SRCAND, true, true, 0x0bf773083741fc45ull},
    {"overlap stretched", k8, kNone, Call::kStretchBlt, 0, 0, 20, 12, 2, 1, 9, 7, SRCCOPY, true, true, 0xa98537e2b2a40200ull},
    // Bitmaps of different scales.
    {"scale 1 to scale 2", {12, 8, 32, 2}, k32b, Call::kBitBlt, 1, 1, 10, 6, 2, 3, 0, 0, SRCCOPY, false, true, 0xd70bb44f444b2379ull},
    {"scale 2 to scale 2", {12, 8, 32, 2}, {12, 8, 32, 2, true}, Call::kBitBlt, 1, 1, 10, 6, 2, 1, 0, 0, SRCINVERT, false, true, 0x6bd79bfc3d27a18dull},
    {"scale 2 to scale 1", k32, {12, 8, 32, 2, true}, Call::kBitBlt, 2, 2, 12, 8, 0, 0, 0, 0, SRCCOPY, false, true, 0xe08d963e7c427f61ull},
    {"scale 3 8-bit to scale 2", {12, 8, 32, 2}, {6, 4, 8, 3}, Call::kStretchBlt, 0, 0, 12, 8, 1, 1, 4, 3, SRCCOPY, false, true, 0x405b27dd98c2b595ull},
    {"scale 2 destination invert", {12, 8, 8, 2}, kNone, Call::kPatBlt, 3, 3, 4, 4, 0, 0, 0, 0, DSTINVERT, false, true, 0xa294cb5801541d64ull},
};
// clang-format on

struct Outcome {
  bool result;
  std::uint64_t checksum;
};

Outcome RunCase(const Case& c) {
  Surface dest(c.dest.width, c.dest.height, c.dest.bits, 1, c.dest.scale, c.dest.bottom_up,
               c.dest.palette);
  std::unique_ptr<Surface> source;
  if (c.source.bits != 0) {
    source = std::make_unique<Surface>(c.source.width, c.source.height, c.source.bits, 2,
                                       c.source.scale, c.source.bottom_up, c.source.palette);
  }
  SelectedDC dest_dc(nullptr, dest.bitmap);
  SelectedDC source_dc(nullptr, source ? source->bitmap.handle() : nullptr);
  // Colour conversions read these: monochrome to colour the destination's, colour to
  // monochrome the source's.
  SetTextColor(dest_dc, RGB(0x12, 0x34, 0x56));
  SetBkColor(dest_dc, RGB(0xC0, 0xC0, 0xC0));
  if (source) {
    SetTextColor(source_dc, RGB(0xFF, 0x00, 0x00));
    SetBkColor(source_dc, RGB(0x00, 0xFF, 0x00));
  }
  HDC from = c.same_bitmap ? static_cast<HDC>(dest_dc)
             : source      ? static_cast<HDC>(source_dc)
                           : nullptr;
  bool result = false;
  switch (c.call) {
    case Call::kBitBlt:
      result = BitBlt(dest_dc, c.x, c.y, c.w, c.h, from, c.sx, c.sy, c.rop);
      break;
    case Call::kStretchBlt:
      result = StretchBlt(dest_dc, c.x, c.y, c.w, c.h, from, c.sx, c.sy, c.sw, c.sh, c.rop);
      break;
    case Call::kPatBlt:
      result = PatBlt(dest_dc, c.x, c.y, c.w, c.h, c.rop);
      break;
  }
  return {result, dest.Checksum()};
}

TEST(BlitTableTest, EveryPathGivesTheSamePixelsAsBefore) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const Outcome got = RunCase(c);
    EXPECT_EQ(got.result, c.result);
    EXPECT_EQ(got.checksum, c.checksum) << test::ChecksumText(got.checksum);
  }
}

// Regression: a block far to the left of or above a bitmap of scale 2 or more ends below INT_MIN
// in pixels, and its end was cut to an int, which wrapped it around onto the bitmap: a fill far
// off the left edge whitened the first columns.
TEST(BlitTableTest, ABlockFarOffADenseBitmapNeverWrapsOntoIt) {
  constexpr int kFar = std::numeric_limits<int>::min();
  const struct {
    const char* name;
    int scale;
    int x, y, w, h;
    std::uint32_t rop;
  } cases[] = {
      {"far left at scale 2", 2, kFar, 0, 5, 4, WHITENESS},
      {"far above at scale 2", 2, 0, kFar, 4, 5, DSTINVERT},
      {"far left at scale 8", 8, kFar + 1, 0, 100, 4, WHITENESS},
      {"both at scale 3", 3, kFar, kFar, 1000, 1000, BLACKNESS},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Surface dest(8, 8, 32, 5, c.scale);
    const std::uint64_t before = dest.Checksum();
    SelectedDC dc(nullptr, dest.bitmap);
    EXPECT_TRUE(PatBlt(dc, c.x, c.y, c.w, c.h, c.rop));
    EXPECT_EQ(dest.Checksum(), before);
  }
}

}  // namespace
}  // namespace vocabrix
