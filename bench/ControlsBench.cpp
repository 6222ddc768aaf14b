// The custom controls' paint paths: an image button of the word library view's size (90 x 26,
// a 16 x 16 icon and a caption) going hot and back, repainted each time as the pointer moves
// over it and away.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

#include "BenchApp.h"
#include "controls/IconButton.h"
#include "platform/raster/GbkQt.h"
#include "platform/raster/GdiResource.h"
#include "resources/ResourceIds.h"

namespace vocabrix::bench {
namespace {

void BM_IconButtonHoverRepaint(benchmark::State& state) {
  EnsureGuiApp();
  QWidget parent;
  parent.resize(200, 60);
  CIconButton button(&parent);
  button.setGeometry(10, 10, 90, 26);
  button.setText(GbkToQString("下一页"));
  button.SetIcons(IDI_NEXT_PAGE, CIconButton::IconAutoGray);
  parent.show();
  QImage target(90, 26, QImage::Format_RGB32);
  QMouseEvent over(QEvent::MouseMove, QPointF(45, 13), QPointF(55, 23), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QEvent leave(QEvent::Leave);
  bool hot = false;
  for (auto _ : state) {
    QApplication::sendEvent(&button, hot ? &leave : static_cast<QEvent*>(&over));
    hot = !hot;
    button.render(&target);
    benchmark::DoNotOptimize(target.constBits());
  }
  if (!button.HasIcon(0)) state.SkipWithError("the icon resource did not load");
}
BENCHMARK(BM_IconButtonHoverRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vocabrix::bench
