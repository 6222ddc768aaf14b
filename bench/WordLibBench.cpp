// The word library view as the learner drives it, from the request to the pixels: a keystroke
// in the search box (the search, the grid filled, the first result's details, both painted), a
// category link, a click on a row. Beside them the same searches through sqlite3_get_table
// alone and through the word queries, to show what the view adds.
//
// The dictionary: the real one when VOCABRIX_BENCH_PROGRAM_DIR names a program directory that
// holds it (and the phonetic font); otherwise a generated one of 25,000 words.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <QApplication>
#include <QWidget>

#include "BenchApp.h"
#include "BenchDictionary.h"
#include "controls/BitmapEdit.h"
#include "controls/GridCtrl.h"
#include "controls/TextLabel.h"
#include "library/WordQueries.h"
#include "library/view/WordLibDlg.h"
#include "markup/MarkupLabel.h"
#include "program/PhoneticFont.h"

namespace vocabrix::bench {
namespace {

// The searches measured: English prefixes (100 rows, a few rows, a whole word, the empty box),
// a piece of Chinese explanations (through the explanation index), an inflected form that is no
// headword and a misspelling (spelling suggestions).
const char* const kSearches[] = {"a", "aban", "abandon", "", "放弃", "went", "recieve"};

struct LibraryBench {
  LibraryBench() {
    EnsureGuiApp();
    std::string real_dir;
    db = &RealOrSharedDictionary(real_dir);
    if (!real_dir.empty()) LoadPhoneticFont(real_dir);
    window = std::make_unique<QWidget>();
    window->resize(708, 544);
    view = new CWordLibDlg(window.get(), {.db = db, .speak = {}});
    view->setGeometry(0, 0, 708, 544);
    window->show();
    QApplication::processEvents();
    // The search builds its indexes on the first explanation search (on a worker) and the
    // first suggestion: once, not a keystroke's cost (search_bench measures the builds).
    view->RunSearch("放弃");
    AwaitExplanationIndex(*view);
    view->RunSearch("recieve");
  }
  static void AwaitExplanationIndex(const CWordLibDlg& view) {
    while (view.searching()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  ~LibraryBench() { window.reset(); }

  // What the event loop does after a request before it reads the next input: the delayed
  // layouts, then the paint of whatever the request left dirty (the controls that paint at
  // once have painted already).
  static void Paint() { QApplication::processEvents(); }

  const DictConnection* db = nullptr;
  std::unique_ptr<QWidget> window;  // made once the application exists
  CWordLibDlg* view = nullptr;
};

LibraryBench& Bench() {
  static LibraryBench bench;
  return bench;
}

// One keystroke: the box's text changes, the view reads it, searches, fills the grid, shows
// the first result's details; then the box, the grid and the details are painted.
void BM_SearchKeystroke(benchmark::State& state) {
  LibraryBench& b = Bench();
  const std::string text = kSearches[state.range(0)];
  CBitmapEdit& box = b.view->search_box();
  for (auto _ : state) {
    state.PauseTiming();
    box.SetTextQuietly(text == "a" ? "b" : "a");
    state.ResumeTiming();
    box.SetText(text);  // the box tells the view (searchChanged)
    b.Paint();
  }
  state.SetLabel(std::to_string(b.view->grid().GetRowCount() - 1) + " rows");
}

// The search's SQL through sqlite3_get_table and nothing else.
void BM_SearchSqlAlone(benchmark::State& state) {
  LibraryBench& b = Bench();
  const std::string text = kSearches[state.range(0)];
  const std::string sql =
      static_cast<unsigned char>(text[0]) > 0x80
          ? FormatSql(
                "SELECT d_id, d_word, d_symbol, d_voice, d_comment FROM dict WHERE "
                "d_comment LIKE '%%%s%%' LIMIT 0, 100",
                text.c_str())
          : FormatSql(
                "SELECT d_id, d_word, d_symbol, d_voice, d_comment FROM dict WHERE "
                "d_word >= '%s' AND d_word < '%s}' LIMIT 0, 100",
                text.c_str(), text.c_str());
  for (auto _ : state) {
    QueryTable table;
    benchmark::DoNotOptimize(table.Run(*b.db, sql));
  }
}

// The word query the view runs: the SQL plus copying the rows out.
void BM_SearchQuery(benchmark::State& state) {
  LibraryBench& b = Bench();
  const std::string text = kSearches[state.range(0)];
  std::vector<WordRow> rows;
  for (auto _ : state) {
    FetchSearch(*b.db, text, 0, rows);
    benchmark::DoNotOptimize(rows.data());
  }
}

void SearchArgs(benchmark::internal::Benchmark* bench) {
  for (int i = 0; i < static_cast<int>(std::size(kSearches)); ++i) bench->Arg(i);
  bench->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_SearchSqlAlone)->Apply(SearchArgs);
BENCHMARK(BM_SearchQuery)->Apply(SearchArgs);
BENCHMARK(BM_SearchKeystroke)->Apply(SearchArgs);

// A category link: the menu rebuilt, the category counted, its first page fetched and shown.
void BM_CategorySwitch(benchmark::State& state) {
  LibraryBench& b = Bench();
  const char* const links[] = {"2", "6"};
  int i = 0;
  for (auto _ : state) {
    emit b.view->category_menu().linkClicked(kCategoryLink, links[i++ % 2], 0);
    b.Paint();
  }
}
BENCHMARK(BM_CategorySwitch)->Unit(benchmark::kMicrosecond);

// A click on a row: the highlight moved and the word's details shown.
void BM_RowClick(benchmark::State& state) {
  LibraryBench& b = Bench();
  emit b.view->category_menu().linkClicked(kCategoryLink, "0", 0);
  int i = 0;
  for (auto _ : state) {
    b.view->SelectRow(i++ % 2 == 0 ? 3 : 8);
    b.Paint();
  }
}
BENCHMARK(BM_RowClick)->Unit(benchmark::kMicrosecond);

// The first Chinese keystroke of a view, whose explanation index is not built yet: what the
// window's thread spends on it (the index is built on a worker meanwhile), and the time until
// its rows are shown.
void BM_FirstChineseKeystroke(benchmark::State& state) {
  LibraryBench& b = Bench();
  const bool until_shown = state.range(0) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto* view = new CWordLibDlg(b.window.get(), {.db = b.db, .speak = {}});
    view->setGeometry(0, 0, 708, 544);
    view->show();
    b.Paint();
    state.ResumeTiming();
    view->search_box().SetText("放弃");
    b.Paint();
    if (until_shown) {
      LibraryBench::AwaitExplanationIndex(*view);
      b.Paint();
    }
    state.PauseTiming();
    LibraryBench::AwaitExplanationIndex(*view);
    delete view;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstChineseKeystroke)
    ->ArgName("until_shown")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Where a keystroke's time goes: the view's work with nothing painted (a hidden view), and one
// paint of a grid filled with a hundred results.
void BM_SearchUnpainted(benchmark::State& state) {
  LibraryBench& b = Bench();
  b.view->hide();
  for (auto _ : state) b.view->RunSearch(kSearches[state.range(0)]);
  b.view->show();
  QApplication::processEvents();
}
BENCHMARK(BM_SearchUnpainted)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_GridRepaint(benchmark::State& state) {
  LibraryBench& b = Bench();
  b.view->RunSearch(kSearches[0]);
  QApplication::processEvents();
  for (auto _ : state) b.view->grid().repaint();
}
BENCHMARK(BM_GridRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vocabrix::bench
