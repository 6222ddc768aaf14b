// The markup renderer on the word library's two texts, as the display control uses it: the
// category menu and a word's details panel, measured and drawn (every paint), drawn again only
// (a hover redraw), and the font selection that every formatting tag makes. The body rule is
// the one the control sets from the dialog's 9-point "宋体", so the real fonts draw. Then the
// display control itself on the details panel: a new word's paint and a hover redraw.
#include <string>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QWidget>
#include <QWindow>

#include "BenchApp.h"
#include "app/Database.h"
#include "markup/MarkupLabel.h"
#include "markup/MarkupRenderer.h"

namespace vocabrix::bench {
namespace {

constexpr char kBody[] = "font-size:-12pt; color:0x000000; font-family:宋体; font-weight:400";

// The control wraps the text in its base text colour.
std::string InBaseColor(const std::string& markup) {
  return "<font color=0x000000>" + markup + "</font>";
}

std::string CategoryMenu(int current) {
  std::string menu = "<center><table align=center><tr><td></td></tr>";
  menu += "<tr><td><font color=red><b>   词汇分类   </b></font></td></tr>";
  menu += "<tr><td height=26><hr></td></tr>";
  for (const CategoryEntry& category : Categories) {
    const std::string id = std::to_string(category.id);
    if (category.id == current) {
      menu += "<tr><td height=26><b><a msg=" + id + "><font size=14 color=magenta>" +
              category.name + "</font></a></b></td></tr>";
    } else {
      menu += "<tr><td height=26><font size=14><a msg=" + id + ">" + category.name +
              "</a></font></td></tr>";
    }
  }
  return InBaseColor(menu + "</table></center>");
}

// "abandon" with its recording, as the details panel is given it.
std::string WordDetailsMarkup() {
  return "<table align='left' valign='top'>"
         "<tr><td height=20><b><font size=14>abandon</font></b></td></tr>"
         "<tr><td><font size=12>[</font><font color=blue face='Vocabrix Phonetic Plain'>XPbCndXn"
         "</font><font size=12>]</font> <a msg='1'><icon idres=139 width=16 "
         "height=16></a></td></tr>"
         "<tr><td><font face='宋体' size=13><font color=red><i>vt.  </i></font>放弃, 抛弃, 遗弃\n"
         "<font color=red><i>n.   </i></font>放任</font></td></tr></table>";
}

// ... and as the panel's renderer sees it.
std::string WordDetails() {
  return InBaseColor(WordDetailsMarkup());
}

// A renderer with the control's body rule and a canvas of the panel's size.
struct Panel {
  explicit Panel(int which)
      : markup(which == 0 ? CategoryMenu(2) : WordDetails()),
        canvas(which == 0 ? 140 : 560, which == 0 ? 560 : 237) {
    EnsureGuiApp();
    renderer.SetStyleRule("body", kBody);
  }
  SIZE Measure() { return renderer.Measure(canvas.dc(), markup); }
  void Draw(SIZE size) { renderer.Draw(canvas.dc(), RECT{0, 0, size.cx, size.cy}); }

  std::string markup;
  MarkupRenderer renderer;
  BackBuffer canvas;
};

const char* PanelName(int which) {
  return which == 0 ? "category menu" : "word details";
}

void BM_MeasureAndDraw(benchmark::State& state) {
  Panel panel(static_cast<int>(state.range(0)));
  for (auto _ : state) panel.Draw(panel.Measure());
  state.SetLabel(PanelName(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_MeasureAndDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The hovered link changes and the control draws again without measuring.
void BM_HoverRedraw(benchmark::State& state) {
  Panel panel(static_cast<int>(state.range(0)));
  const SIZE size = panel.Measure();
  int hovered = 0;
  for (auto _ : state) {
    panel.renderer.set_hovered_link(hovered);
    hovered = hovered == 0 ? -2 : 0;
    panel.Draw(size);
  }
  state.SetLabel(PanelName(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_HoverRedraw)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// What one formatting tag costs in fonts: two descriptions selected in turn.
void BM_SelectStyleFont(benchmark::State& state) {
  EnsureGuiApp();
  MarkupRenderer renderer;
  renderer.SetStyleRule("body", kBody);
  BackBuffer canvas(16, 16);
  MarkupRenderer::DeviceScope scope(renderer, canvas.dc());
  const int base = renderer.style().font_height;
  for (auto _ : state) {
    renderer.style().font_height = renderer.style().font_height == base ? 14 : base;
    renderer.SelectStyleFont();
  }
}
BENCHMARK(BM_SelectStyleFont)->Unit(benchmark::kMicrosecond);

// The word details panel as the word library view sets it up, shown on an offscreen parent.
struct DetailsPanel {
  DetailsPanel() {
    parent.resize(600, 300);
    label = new CMarkupLabel(&parent);
    label->setGeometry(10, 10, 560, 237);
    label->SetAlignment(kAlignLeft | kAlignTop);
    label->SetBackgroundEffect(BackgroundEffect::ThreeHGradient, 5);
    label->SetBackgroundColors(0xAAFCFF, 0xFFF7F0, 0xFFFFFF);
    label->SetMargins(6, 6);
    label->SetFrameColor(0x808080, 1, 1);
    label->SetWordWrap(false);
    parent.show();
    // Painting starts once the window is exposed.
    for (int i = 0; i < 1000 && !parent.windowHandle()->isExposed(); ++i) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
  }
  bool app_ready = (EnsureGuiApp(), true);  // before the first widget
  QWidget parent;
  CMarkupLabel* label;  // owned by the parent
};

// A new word in the panel: the text is set and the control paints at once (background kept,
// measure, place, draw, one image to Qt).
void BM_MarkupLabelPaint(benchmark::State& state) {
  DetailsPanel panel;
  const std::string markup = WordDetailsMarkup();
  const int measured = panel.label->measure_count();
  for (auto _ : state) panel.label->SetMarkupText(markup);
  if (panel.label->measure_count() == measured) state.SkipWithError("the control did not paint");
  state.SetLabel("word details, 560 x 237");
}
BENCHMARK(BM_MarkupLabelPaint)->Unit(benchmark::kMicrosecond);

// The pointer moves onto the speaker link and off again: each hover change redraws from the
// last measurement.
void BM_MarkupLabelHoverRedraw(benchmark::State& state) {
  DetailsPanel panel;
  panel.label->SetMarkupText(WordDetailsMarkup());
  MarkupRenderer& renderer = panel.label->renderer();
  if (renderer.hot_areas().empty()) {
    state.SkipWithError("the control did not paint");
    return;
  }
  const RECT link = renderer.hot_areas().at(0).rect;
  const POINT on{(link.left + link.right) / 2, (link.top + link.bottom) / 2};
  const int measured = panel.label->measure_count();
  bool over = false;
  for (auto _ : state) {
    over = !over;
    renderer.TrackPointer(over ? on : POINT{-100, -100});
  }
  if (panel.label->measure_count() != measured) state.SkipWithError("a hover redraw measured");
  state.SetLabel("word details, 560 x 237");
}
BENCHMARK(BM_MarkupLabelHoverRedraw)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vocabrix::bench
