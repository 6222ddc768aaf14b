// Text through the raster layer: measuring (what layout does most) and drawing a line.
#include <cstring>

#include <benchmark/benchmark.h>

#include "BenchApp.h"
#include "platform/raster/GdiText.h"

namespace vocabrix::bench {
namespace {

// Times the raster layer's text calls on one mixed English and Chinese line: each benchmark builds
// a fixture that selects a 16-pixel font into a 720 by 40 back buffer, then measures or draws the
// line in a loop.
const char kLine[] = "abandon vt. 放弃，抛弃；离弃 n. 放任，狂热";

class TextFixture {
 public:
  TextFixture() : buffer_(720, 40) {
    EnsureGuiApp();
    LOGFONT lf;
    lf.lfHeight = 16;
    std::strcpy(lf.lfFaceName, "宋体");
    font_ = CreateFontIndirect(&lf);
    old_ = SelectObject(buffer_.dc(), font_);
    SetBkMode(buffer_.dc(), TRANSPARENT);
  }
  // The saved font is selected back before its own font is deleted, so the buffer never holds a
  // deleted font.
  ~TextFixture() {
    SelectObject(buffer_.dc(), old_);
    DeleteObject(font_);
  }
  HDC dc() const { return buffer_.dc(); }

 private:
  BackBuffer buffer_;
  HFONT font_;
  HFONT old_;
};

void BM_GetTextExtent(benchmark::State& state) {
  // Made before the loop, so the font's creation stays out of the timings.
  TextFixture fixture;
  SIZE size;
  for (auto _ : state) {
    GetTextExtentPoint32(fixture.dc(), kLine, -1, &size);
    benchmark::DoNotOptimize(size);
  }
}
BENCHMARK(BM_GetTextExtent)->Unit(benchmark::kMicrosecond);

void BM_TextOut(benchmark::State& state) {
  TextFixture fixture;
  for (auto _ : state) TextOut(fixture.dc(), 4, 4, kLine, -1);
}
BENCHMARK(BM_TextOut)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vocabrix::bench
