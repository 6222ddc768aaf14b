// Exporting the largest archive as an Anki package, on the real data: category 6 (7,504 words)
// with every recording (about 25 MB), from the program directory in VOCABRIX_PROGRAM_DIR
// (default build/dist, where scripts/data puts the dictionary and the voice library). The
// archive and the package live in a temporary folder. Peak memory is read from the command
// line: /usr/bin/time -v vocabrix-cli archive export --apkg OUT INDEX.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "anki/AnkiExport.h"
#include "app/Database.h"
#include "app/SpeakWord.h"
#include "study/ArchiveStore.h"

namespace vocabrix::bench {
namespace {

constexpr int kLargestCategory = 6;

void BM_ExportLargestArchive(benchmark::State& state) {
  const char* given = std::getenv("VOCABRIX_PROGRAM_DIR");
  const std::string program_dir = std::string(given != nullptr ? given : "build/dist") + "/";
  DictConnection db;
  if (!OpenDictionary(db, program_dir + kDictionaryFileName)) {
    state.SkipWithError("no Vocabrix.dll: set VOCABRIX_PROGRAM_DIR to the real data");
    return;
  }
  const std::filesystem::path home =
      std::filesystem::temp_directory_path() / ("anki-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(home / "study");
  {
    CArchiveStore store(db, home.string() + "/");
    ArchiveEntry entry;
    StudyArchive archive;
    if (!store.CreateArchive("bench", kLargestCategory, ArchiveOrder::Alphabetical, entry) ||
        !store.OpenArchive(archive, entry.index_path)) {
      state.SkipWithError("cannot create the archive");
    } else {
      const std::string out = (home / "out.apkg").string();
      anki::ExportSummary summary;
      for (auto _ : state) {
        if (anki::ExportAnkiPackage(store, db, program_dir + kVoiceFileName, archive, out,
                                    std::time(nullptr), {}, &summary) != anki::ExportStatus::kOk) {
          state.SkipWithError("the export failed");
          break;
        }
      }
      state.counters["words"] = summary.notes;
      state.counters["recordings"] = summary.media;
      state.counters["MB"] = static_cast<double>(summary.bytes) / 1e6;
    }
  }
  std::filesystem::remove_all(home);
  CloseDictionary(db);
}
BENCHMARK(BM_ExportLargestArchive)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vocabrix::bench
