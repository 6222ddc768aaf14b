// The review of the largest archive: 7,504 words (the size of the real dictionary's largest
// exam category) with 20 reviews each in its log, 150,080 records. Opening the review (the
// archive, then the log read and every card derived from it), a rating with what the next card
// needs (the log appended, the marks, the next word, its four intervals, the day's counts), and
// the log's size for each review.
#include <benchmark/benchmark.h>

#include <fstream>
#include <random>
#include <string>

#include "BenchDictionary.h"
#include "review/ReviewLog.h"
#include "review/ReviewSession.h"
#include "study/ArchiveStore.h"

namespace vocabrix::bench {
namespace {

constexpr int kWords = 7504;
constexpr int kReviewsPerWord = 20;
constexpr std::int64_t kStart = 1700000000;
constexpr std::int64_t kDay = 86400;

// An archive of kWords words with a log of kReviewsPerWord reviews of each: every word is
// reviewed once in each round, rounds three days apart, with seeded random ratings.
struct ReviewedArchive {
  BenchDictionary dict{kWords};
  CArchiveStore store{dict.db(), dict.program_dir()};
  ArchiveEntry entry;
  StudyArchive archive;
  std::int64_t now = kStart + kReviewsPerWord * 3 * kDay;

  ReviewedArchive() {
    store.CreateArchive("bench", 0, ArchiveOrder::Alphabetical, entry);
    store.OpenArchive(archive, entry.index_path);
    std::mt19937 rng(7);
    std::string log;
    log.reserve(static_cast<std::size_t>(kWords) * kReviewsPerWord * review::kReviewRecordSize);
    for (int round = 0; round < kReviewsPerWord; ++round) {
      for (int position = 1; position <= kWords; ++position) {
        const review::ReviewEntry e{
            position, kStart + round * 3 * kDay + position,
            static_cast<review::Rating>(rng() % 10 < 2 ? 1 : rng() % 3 + 2)};
        unsigned char bytes[review::kReviewRecordSize];
        review::EncodeReview(e, bytes);
        log.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
      }
    }
    std::ofstream(CArchiveStore::ReviewLogPath(entry.index_path), std::ios::binary) << log;
  }
  ~ReviewedArchive() { store.DeleteArchive(entry.index_path); }
};

ReviewedArchive& Shared() {
  static ReviewedArchive archive;
  return archive;
}

void BM_OpenReview(benchmark::State& state) {
  ReviewedArchive& reviewed = Shared();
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
  ReviewedArchive& reviewed = Shared();
  review::ReviewSession session(reviewed.store);
  for (auto _ : state) {
    if (!session.Open(reviewed.archive)) state.SkipWithError("open failed");
  }
}
BENCHMARK(BM_DeriveCards)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// A rating and what the next card needs, on the open review. Ratings cycle through all four,
// so Again stores two marks (each rewriting the header) and Good or Easy in review one.
void BM_RateToNextCard(benchmark::State& state) {
  ReviewedArchive& reviewed = Shared();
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
  ReviewedArchive& reviewed = Shared();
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
