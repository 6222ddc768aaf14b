// The review of the largest archive: 7,504 words (the size of the real dictionary's largest
// exam category) with 20 reviews each in its log, 150,080 records. Opening the review (the
// archive, then the log read and every card derived from it), a rating with what the next card
// needs (the log appended, the marks, the next word, its four intervals, the day's counts), and
// the log's size for each review.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "ReviewedArchive.h"
#include "review/ReviewSession.h"

namespace vocabrix::bench {
namespace {

void BM_OpenReview(benchmark::State& state) {
  ReviewedArchive& reviewed = SharedReviewedArchive();
  review::ReviewSession session(reviewed.store);
  for (auto _ : state) {
    StudyArchive archive;
    if (!reviewed.store.OpenArchive(archive, reviewed.entry.index_path) || !session.Open(archive)) {
      state.SkipWithError("open failed");
    }
    benchmark::DoNotOptimize(session.Next(reviewed.now));
  }
  state.counters["words"] = session.word_count();
  state.counters["reviews"] = static_cast<double>(kWords) * kReviewsPerWord;
}
// A long log is derived on helper threads: the CPU time counted is the whole process's.
BENCHMARK(BM_OpenReview)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
// The same with the CPU time of the opening thread alone: with a core for each thread, the
// time the learner waits.
BENCHMARK(BM_OpenReview)->Name("BM_OpenReview/opening_thread")->Unit(benchmark::kMillisecond);

// Only the log read and the cards derived, the archive already open.
void BM_DeriveCards(benchmark::State& state) {
  ReviewedArchive& reviewed = SharedReviewedArchive();
  review::ReviewSession session(reviewed.store);
  for (auto _ : state) {
    if (!session.Open(reviewed.archive)) state.SkipWithError("open failed");
  }
}
BENCHMARK(BM_DeriveCards)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// A rating and what the next card needs, on the open review. Ratings cycle through all four,
// so Again stores two marks (each rewriting the header) and Good or Easy in review one.
void BM_RateToNextCard(benchmark::State& state) {
  ReviewedArchive& reviewed = SharedReviewedArchive();
  StudyArchive archive;
  reviewed.store.OpenArchive(archive, reviewed.entry.index_path);
  review::ReviewSession session(reviewed.store);
  session.Open(archive);
  std::int64_t now = reviewed.now;
  int rating = 0;
  for (auto _ : state) {
    int position = session.Next(now);
    if (position == 0) position = 1;
    if (!session.Rate(position, static_cast<review::Rating>(rating % 4 + 1), now)) {
      state.SkipWithError("rate failed");
    }
    const int next = session.Next(now);
    benchmark::DoNotOptimize(session.Preview(next == 0 ? 1 : next, now));
    benchmark::DoNotOptimize(session.Progress(now));
    ++rating;
    now += 5;
  }
}
BENCHMARK(BM_RateToNextCard)->Unit(benchmark::kMicrosecond);

void BM_LogBytesPerReview(benchmark::State& state) {
  ReviewedArchive& reviewed = SharedReviewedArchive();
  std::string bytes;
  for (auto _ : state) {
    std::ifstream in(CArchiveStore::ReviewLogPath(reviewed.entry.index_path), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  review::ReviewLogContents log;
  review::ReadReviewLog(CArchiveStore::ReviewLogPath(reviewed.entry.index_path), log);
  state.counters["bytes_per_review"] =
      static_cast<double>(bytes.size()) / static_cast<double>(log.entries.size());
}
BENCHMARK(BM_LogBytesPerReview)->Iterations(1);

}  // namespace
}  // namespace vocabrix::bench
