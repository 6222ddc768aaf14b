// The texture backgrounds (noise to metal) against checksums of what they make: the texture's
// palette and pixel indices, the canvas it is drawn on, and where the random sequence stands
// afterwards, for every texture at sizes from one pixel up, narrow and flat areas, grains from
// none to beyond the middle and tints. The checksums were taken from the texture code as it was
// before it was cut into named steps; a change of any index, palette entry, drawn pixel or
// random number drawn shows here.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "Checksum.h"
#include "drawing/EffectPainter.h"
#include "platform/text/CrtRand.h"

namespace vocabrix {
namespace {

using enum BackgroundEffect;

struct Case {
  BackgroundEffect effect;
  int width, height;
  int grain;
  int tint;
  std::uint64_t checksum;
};

// clang-format off
const Case kCases[] = {
    {Noise, 1, 1, 5, 5, 0x048bfba6d6fcfc68ull},
    {Noise, 5, 7, 5, 5, 0x2c4c6be43da73508ull},
    {Noise, 64, 32, 5, 5, 0x64b02ecc899df933ull},
    {Noise, 100, 50, 0, 0, 0x8de0cb3662c7210eull},
    {Noise, 100, 50, 40, 5, 0xf3b6a944858468ceull},
    {Noise, 100, 50, 128, 5, 0xd26fee430d19e025ull},
    {Noise, 100, 50, 0x1FF, 100, 0x614f52ee9a46d8f7ull},
    {DiagShade, 1, 1, 5, 5, 0xdd5cb98a7dfae3b8ull},
    {DiagShade, 5, 7, 5, 5, 0xb57767549e4eda40ull},
    {DiagShade, 200, 3, 5, 5, 0xc5a1c0b18e5f68d1ull},
    {DiagShade, 100, 50, 0, 0, 0x91f35788656d62daull},
    {DiagShade, 100, 50, 40, 5, 0xcc9f9942dd09d397ull},
    {DiagShade, 100, 50, 128, 5, 0xd26fee430d19e025ull},
    {DiagShade, 100, 50, 255, 50, 0xebc95f7245ee36f5ull},
    {HShade, 1, 1, 5, 5, 0x31c19c52f8abc9b2ull},
    {HShade, 5, 7, 5, 5, 0xeba13f5d0690ea1cull},
    {HShade, 200, 3, 5, 5, 0x87970c3800f082fbull},
    {HShade, 100, 50, 0, 0, 0xaa5be3d8ba8468c2ull},
    {HShade, 100, 50, 40, 5, 0xa90f6a546f265f81ull},
    {HShade, 100, 50, 128, 5, 0xd26fee430d19e025ull},
    {VShade, 1, 1, 5, 5, 0xdec985483cc24c91ull},
    {VShade, 5, 7, 5, 5, 0x78e561fc235a92bdull},
    {VShade, 100, 50, 0, 0, 0xbf6f9cbcb385611eull},
    {VShade, 100, 50, 40, 5, 0x0df2009691003d58ull},
    {VShade, 100, 50, 200, 5, 0xaf2a1b240d4a4af6ull},
    {HBump, 1, 1, 5, 5, 0x9a8ae30ecad71ab8ull},
    {HBump, 5, 7, 5, 5, 0xcee230d0af9728e8ull},
    {HBump, 100, 50, 0, 0, 0x576049aec2a8c3a2ull},
    {HBump, 100, 50, 40, 5, 0xb2a76c62f60c9ba9ull},
    {HBump, 100, 50, 128, 5, 0xd26fee430d19e025ull},
    {HBump, 100, 50, 255, 5, 0x7cb56740e8244930ull},
    {VBump, 1, 1, 5, 5, 0x3780ca2671ba1277ull},
    {VBump, 5, 7, 5, 5, 0xa83ddea4eb0ff187ull},
    {VBump, 100, 50, 0, 0, 0xc67ba168df45d4a2ull},
    {VBump, 100, 50, 40, 5, 0x88ee2d7083c9ae1eull},
    {VBump, 100, 50, 200, 5, 0xe7378802f75849c6ull},
    {SoftBump, 1, 1, 5, 5, 0x1270ae44c76e0dceull},
    {SoftBump, 5, 7, 5, 5, 0x2adf2af4e4106915ull},
    {SoftBump, 100, 50, 0, 0, 0x3eb3b70ec1b1b78full},
    {SoftBump, 100, 50, 40, 5, 0x91113abc391129d7ull},
    {SoftBump, 100, 50, 128, 5, 0x821533fd87947a1full},
    {SoftBump, 64, 32, 200, 5, 0x9918fe4f354173a3ull},
    {HardBump, 1, 1, 5, 5, 0x41a6b447c186a108ull},
    {HardBump, 7, 1, 5, 5, 0x41a6b447c186a108ull},
    {HardBump, 3, 20, 5, 5, 0xa498c9d28458dff3ull},
    {HardBump, 5, 7, 5, 5, 0x4151f4e52463bfbfull},
    {HardBump, 6, 9, 5, 5, 0xc524496aca1dbc9cull},
    {HardBump, 13, 2, 5, 5, 0xf916e4dca2e8a357ull},
    {HardBump, 100, 50, 0, 0, 0xdbc242b0e33439acull},
    {HardBump, 100, 50, 40, 5, 0x862d1601bf5cbfdfull},
    {HardBump, 100, 50, 64, 5, 0x2026cfb30b9a743eull},
    {HardBump, 120, 60, 128, 5, 0x392ebb5da5e557eaull},
    {HardBump, 140, 64, 200, 5, 0x42342b5e5bdd2e12ull},
    {Metal, 1, 1, 5, 5, 0x96ea66a598d128b7ull},
    {Metal, 5, 7, 5, 5, 0xd6f818fdec2a9093ull},
    {Metal, 200, 3, 5, 5, 0x919ec29cd95acfacull},
    {Metal, 3, 60, 5, 5, 0xea218420ed42542aull},
    {Metal, 100, 50, 0, 0, 0xe8ad5f4f2cc255d9ull},
    {Metal, 100, 50, 40, 5, 0xbb13a12fad9c3557ull},
    {Metal, 100, 50, 128, 5, 0xe54d9f555307c722ull},
    {Metal, 140, 64, 255, 5, 0x1bf313b43f784c8dull},
};
// clang-format on

std::string NameOf(const Case& c) {
  char name[64];
  std::snprintf(name, sizeof name, "effect %d, %d x %d, grain %d, tint %d",
                static_cast<int>(c.effect), c.width, c.height, c.grain, c.tint);
  return name;
}

// Fills an area of the case's size on a canvas at `ratio` and sums up what came of it.
std::uint64_t Render(const Case& c, double ratio) {
  BackBuffer canvas(140, 64, ratio);
  const RECT all{0, 0, 140, 64};
  FillRect(canvas.dc(), &all, GdiOwner<HBRUSH>(CreateSolidBrush(RGB(1, 2, 3))));
  CEffectPainter painter;
  CrtSrand(7);
  painter.FillBackground(canvas.dc(), {3, 2, 3 + c.width, 2 + c.height},
                         {.effect = c.effect,
                          .start = RGB(250, 40, 10),
                          .middle = RGB(20, 200, 90),
                          .end = RGB(30, 60, 240),
                          .grain = c.grain,
                          .tint = c.tint});
  test::Checksum sum;
  sum.Add(static_cast<std::uint64_t>(CrtRand()), 2);
  const CDibSurface& texture = painter.texture();
  sum.Add(texture.Bits() != nullptr, 1);
  if (texture.Bits() != nullptr) {
    for (int i = 0; i < texture.PaletteSize(); ++i) {
      const RGBQUAD q = texture.PaletteEntry(i);
      sum.Add(q.rgbRed | (q.rgbGreen << 8) | (q.rgbBlue << 16), 3);
    }
    const int bytes = texture.Stride() * texture.Height();
    for (int i = 0; i < bytes; ++i) sum.Add(texture.Bits()[i], 1);
  }
  const QImage image = canvas.Image();
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) sum.Add(image.pixel(x, y) & 0xFFFFFF, 3);
  }
  return sum.value();
}

TEST(TextureTest, EveryTextureGivesTheSamePixelsAsBefore) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(NameOf(c));
    const std::uint64_t got = Render(c, 1.0);
    EXPECT_EQ(got, c.checksum) << test::ChecksumText(got);
  }
}

// At scale 2 each texture pixel covers a block of four.
TEST(TextureTest, ATextureOnADenseScreenGivesTheSamePixelsAsBefore) {
  const Case c{HardBump, 100, 50, 40, 5, 0x3c10aa61dabc47d4ull};
  const std::uint64_t got = Render(c, 2.0);
  EXPECT_EQ(got, c.checksum) << test::ChecksumText(got);
}

}  // namespace
}  // namespace vocabrix
