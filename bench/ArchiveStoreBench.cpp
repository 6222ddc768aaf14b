// The archive store on a generated 25,000-word dictionary: creating an archive of every word,
// storing a mark, opening an archive of one category, reading a page of 200 records.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <vector>

#include "BenchDictionary.h"
#include "study/ArchiveStore.h"

namespace vocabrix::bench {
namespace {

void BM_CreateArchive(benchmark::State& state) {
  BenchDictionary& dict = SharedDictionary();
  CArchiveStore store(dict.db(), dict.program_dir());
  const auto order = static_cast<ArchiveOrder>(state.range(0));
  for (auto _ : state) {
    ArchiveEntry entry;
    if (!store.CreateArchive("bench", 0, order, entry)) state.SkipWithError("create failed");
    state.PauseTiming();
    store.DeleteArchive(entry.index_path);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CreateArchive)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// An archive of every word, open as the study view holds it.
struct OpenArchive {
  CArchiveStore store;
  ArchiveEntry entry;
  StudyArchive archive;
  explicit OpenArchive(BenchDictionary& dict) : store(dict.db(), dict.program_dir()) {
    store.CreateArchive("bench", 0, ArchiveOrder::Alphabetical, entry);
    store.OpenArchive(archive, entry.index_path);
  }
  ~OpenArchive() { store.DeleteArchive(entry.index_path); }
};

void BM_Mark(benchmark::State& state) {
  OpenArchive open(SharedDictionary());
  int flag = 1;
  for (auto _ : state) {
    // Each call changes the mark, so the byte and the whole header are written every time.
    if (!open.store.SetLearned(open.archive, 139 * 12345, flag)) state.SkipWithError("mark");
    flag ^= 1;
  }
}
BENCHMARK(BM_Mark)->Unit(benchmark::kMicrosecond);

// Opening reads the whole data file to recount the marks: an archive of one category (about a
// third of the words, some 8,300 records or 1.15 MB).
void BM_OpenArchive(benchmark::State& state) {
  BenchDictionary& dict = SharedDictionary();
  CArchiveStore store(dict.db(), dict.program_dir());
  ArchiveEntry entry;
  if (!store.CreateArchive("bench", 1, ArchiveOrder::Alphabetical, entry))
    state.SkipWithError("create failed");
  StudyArchive archive;
  for (auto _ : state) {
    if (!store.OpenArchive(archive, entry.index_path)) state.SkipWithError("open failed");
  }
  state.counters["records"] = archive.header.total_words;
  store.DeleteArchive(entry.index_path);
}
BENCHMARK(BM_OpenArchive)->Unit(benchmark::kMicrosecond);

void BM_ReadPage(benchmark::State& state) {
  OpenArchive open(SharedDictionary());
  int page = 0;
  int records = 0;
  for (auto _ : state) {
    open.store.ReadPage(open.archive, page, [&](const WordRecord&, int) { ++records; });
    page = (page + 37) % 120;
  }
  benchmark::DoNotOptimize(records);
}
BENCHMARK(BM_ReadPage)->Unit(benchmark::kMicrosecond);

// The manager's list: 30 archives of one category in study/, every header read (and, with the
// clean-up of data files that no index names, read again only when such a file is found).
void BM_ListArchives(benchmark::State& state) {
  BenchDictionary& dict = SharedDictionary();
  CArchiveStore store(dict.db(), dict.program_dir());
  std::vector<ArchiveEntry> made(30);
  for (ArchiveEntry& entry : made)
    store.CreateArchive("bench", 1, ArchiveOrder::Alphabetical, entry);
  for (auto _ : state) {
    std::vector<ArchiveEntry> listed = store.ListArchives();
    if (listed.size() < made.size()) state.SkipWithError("list failed");
    benchmark::DoNotOptimize(listed);
  }
  for (const ArchiveEntry& entry : made) store.DeleteArchive(entry.index_path);
}
BENCHMARK(BM_ListArchives)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vocabrix::bench
