// Drawing effects over the main window's 720 x 600 area: every texture and gradient, a 64 x 64
// bitmap drawn with a soft shadow, and the blits under them.
#include <benchmark/benchmark.h>

#include "drawing/EffectPainter.h"

namespace vocabrix::bench {
namespace {

constexpr RECT kWindow{0, 0, 720, 600};

void BM_FillBackground(benchmark::State& state) {
  BackBuffer canvas(720, 600);
  CEffectPainter painter;
  const BackgroundOptions options{.effect = static_cast<BackgroundEffect>(state.range(0)),
                                  .start = RGB(240, 240, 255),
                                  .middle = RGB(160, 180, 220),
                                  .end = RGB(40, 60, 120),
                                  .grain = 5,
                                  .tint = 5};
  for (auto _ : state) painter.FillBackground(canvas.dc(), kWindow, options);
}
BENCHMARK(BM_FillBackground)->DenseRange(0, 15)->Unit(benchmark::kMillisecond);

void BM_BitmapSoftShadow(benchmark::State& state) {
  BackBuffer canvas(128, 128);
  const GdiOwner<HBITMAP> bitmap(CreateCompatibleBitmap(nullptr, 64, 64));
  const RECT inner{8, 8, 56, 56};
  FillRect(SelectedDC(nullptr, bitmap), &inner,
           GdiOwner<HBRUSH>(CreateSolidBrush(RGB(30, 120, 200))));
  CEffectPainter painter;
  for (auto _ : state) {
    painter.DrawBitmapEffect(canvas.dc(), 10, 10, 64, 64, bitmap,
                             {.use_key = true,
                              .key = RGB(0, 0, 0),
                              .flags = ImgSoftShadow,
                              .effect_colour = RGB(128, 128, 128),
                              .shadow = true,
                              .dx = 4,
                              .dy = 4,
                              .blur_width = 5,
                              .blur_height = 5});
  }
}
BENCHMARK(BM_BitmapSoftShadow)->Unit(benchmark::kMicrosecond);

// A 720 x 600 blit onto a 32-bit bitmap: 0 a copy, 1 a mask (SRCAND), 2 from a palette bitmap,
// 3 stretched from half the size, 4 from a monochrome bitmap.
void BM_Blit(benchmark::State& state) {
  BackBuffer canvas(720, 600);
  const int kind = static_cast<int>(state.range(0));
  const GdiOwner<HBITMAP> source(kind == 2   ? CreateBitmap(720, 600, 1, 8, nullptr)
                                 : kind == 4 ? CreateBitmap(720, 600, 1, 1, nullptr)
                                             : CreateCompatibleBitmap(nullptr, 720, 600));
  const SelectedDC source_dc(nullptr, source);
  for (auto _ : state) {
    switch (kind) {
      case 1:
        BitBlt(canvas.dc(), 0, 0, 720, 600, source_dc, 0, 0, SRCAND);
        break;
      case 3:
        StretchBlt(canvas.dc(), 0, 0, 720, 600, source_dc, 0, 0, 360, 300, SRCCOPY);
        break;
      default:
        BitBlt(canvas.dc(), 0, 0, 720, 600, source_dc, 0, 0, SRCCOPY);
        break;
    }
  }
}
BENCHMARK(BM_Blit)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vocabrix::bench
