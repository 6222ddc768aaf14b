// The review window on the largest archive with a long log (ReviewedArchive.h), as the learner
// waits for it: "复习" to the first card painted (the archive opened, the log read, every card
// derived, the word's record and details read, the window laid out and painted), and a rating
// key to the next card painted (the log appended, the marks stored, the next word read, its
// intervals, the day's counts, the card repainted).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>

#include "BenchApp.h"
#include "ReviewedArchive.h"
#include "review/view/CardPage.h"
#include "review/view/ReviewDlg.h"

namespace vocabrix::bench {
namespace {

review::CReviewDlg::Options WindowOptions(const ReviewedArchive& reviewed) {
  return {.db = &reviewed.dict.db(),
          .speak = {},
          .clock = [now = reviewed.now] { return now; },
          .new_per_day = review::kDefaultNewPerDay};
}

void BM_OpenReviewWindow(benchmark::State& state) {
  EnsureGuiApp();
  ReviewedArchive& reviewed = SharedReviewedArchive();
  for (auto _ : state) {
    StudyArchive archive;
    reviewed.store.OpenArchive(archive, reviewed.entry.index_path);
    review::CReviewDlg window(nullptr, reviewed.store, archive, WindowOptions(reviewed));
    if (!window.Open()) state.SkipWithError("open failed");
    window.show();
    window.repaint();
    state.PauseTiming();
    window.hide();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenReviewWindow)->Unit(benchmark::kMillisecond);

void BM_KeyToNextCard(benchmark::State& state) {
  EnsureGuiApp();
  ReviewedArchive& reviewed = SharedReviewedArchive();
  StudyArchive archive;
  reviewed.store.OpenArchive(archive, reviewed.entry.index_path);
  review::CReviewDlg window(nullptr, reviewed.store, archive, WindowOptions(reviewed));
  if (!window.Open()) state.SkipWithError("open failed");
  window.show();
  QApplication::processEvents();
  int rating = 0;
  for (auto _ : state) {
    state.PauseTiming();
    QTest::keyClick(&window.card_page(), Qt::Key_Space);
    window.repaint();
    state.ResumeTiming();
    QTest::keyClick(&window.card_page(), static_cast<Qt::Key>(Qt::Key_1 + rating++ % 4));
    window.repaint();
  }
  state.SetLabel(window.current().position > 0 ? "next card shown" : "day done");
}
BENCHMARK(BM_KeyToNextCard)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vocabrix::bench
