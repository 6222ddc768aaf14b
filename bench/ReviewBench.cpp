// The review of the largest archive: 7,504 words (the size of the real dictionary's largest
// exam category) with 20 reviews each in its log, 150,080 records. Opening the review (the
// archive, then the log read and every card derived from it), a rating with what the next card
// needs (the log appended, the marks, the next word, its four intervals, the day's counts), and
// the log's size for each review. Apart from that archive: reading a long log of 4,194,304
// records (64 MiB), the records gathered in a vector or handed to a visitor that keeps nothing,
// and opening the review of the archive with a log of 3,752,000 records (60 MB).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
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
// The CPU time counted is the whole process's.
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

constexpr std::size_t kLongLogRecords = std::size_t{1} << 22;

// A log of kLongLogRecords reviews in the temporary folder, removed at the end of the program.
struct LongLog {
  std::string path;
  LongLog() {
    const char* tmp = std::getenv("TMPDIR");
    path = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/vocabrix-bench-log-" +
           std::to_string(::getpid());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::string piece;
    for (std::size_t i = 0; i < kLongLogRecords; ++i) {
      unsigned char bytes[review::kReviewRecordSize];
      review::EncodeReview({static_cast<int>(i % kWords) + 1, kStart + static_cast<std::int64_t>(i),
                            review::Rating::Good},
                           bytes);
      piece.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
      if (piece.size() >= (1 << 20)) {
        out << piece;
        piece.clear();
      }
    }
    out << piece;
  }
  ~LongLog() { std::remove(path.c_str()); }
};

LongLog& SharedLongLog() {
  static LongLog log;
  return log;
}

// The peak of the process's resident memory so far, in MiB (run one benchmark alone to see its
// own).
double PeakMemoryMiB() {
  struct rusage usage {};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_ReadLongLog(benchmark::State& state) {
  const LongLog& log = SharedLongLog();
  std::size_t read = 0;
  for (auto _ : state) {
    review::ReviewLogContents contents;
    if (!review::ReadReviewLog(log.path, contents)) state.SkipWithError("read failed");
    read = contents.entries.size();
  }
  state.counters["records"] = static_cast<double>(read);
  state.counters["peak_MiB"] = PeakMemoryMiB();
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(kLongLogRecords * review::kReviewRecordSize));
}
BENCHMARK(BM_ReadLongLog)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The same log handed record by record to a visitor that keeps nothing: what a reader that
// keeps only its own aggregates needs.
void BM_VisitLongLog(benchmark::State& state) {
  const LongLog& log = SharedLongLog();
  std::int64_t read = 0;
  for (auto _ : state) {
    std::int64_t sum = 0;
    review::ReviewLogRead counts;
    if (!review::ReadReviewLog(
            log.path, 0, [&sum](const review::ReviewEntry& e) { sum += e.position; }, counts)) {
      state.SkipWithError("read failed");
    }
    benchmark::DoNotOptimize(sum);
    read = counts.records;
  }
  state.counters["records"] = static_cast<double>(read);
  state.counters["peak_MiB"] = PeakMemoryMiB();
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(kLongLogRecords * review::kReviewRecordSize));
}
BENCHMARK(BM_VisitLongLog)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// A long log: 500 reviews of each word, 3,752,000 records (60 MB), as years of daily reviews of
// several archives' worth would give. The opening's time, and the process's peak memory after
// it (run this benchmark alone, --benchmark_filter=BM_OpenLongReview, for the figure to be its
// own).
void BM_OpenLongReview(benchmark::State& state) {
  static ReviewedArchive reviewed(500);
  review::ReviewSession session(reviewed.store);
  for (auto _ : state) {
    if (!session.Open(reviewed.archive)) state.SkipWithError("open failed");
    benchmark::DoNotOptimize(session.Next(reviewed.now));
  }
  state.counters["peak_MiB"] = PeakMemoryMiB();
  state.counters["reviews"] = static_cast<double>(kWords) * reviewed.reviews_per_word;
}
BENCHMARK(BM_OpenLongReview)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vocabrix::bench
