// Speaking a word: from SpeakWord to the first decoded samples handed to the output, and the
// processor time the watcher costs while a recording plays.
//
// The voice data file holds one tone per word of a 25,000-row voclib table (the tone of the
// tests, laid end to end). The output is out123's "test" driver, which takes samples at once,
// so the first measurement is the program's own delay (VOCABRIX_BENCH_DRIVER=pulse measures
// it with the sound server's connection included); the second plays into an output that
// takes nothing (a held pipe, as a sound card holds the stream while it plays) for one second.
#include <benchmark/benchmark.h>
#include <pthread.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "DictWriter.h"
#include "SoundSupport.h"
#include "TestSupport.h"
#include "app/SpeakWord.h"

namespace vocabrix {
namespace {

using namespace std::chrono_literals;

constexpr int kWords = 25000;
constexpr int kDistinctRecordings = 500;

// The program directory of these benchmarks: Vocabrix.dll with voclib rows and voclib.dat.
class VoiceLibrary {
 public:
  VoiceLibrary() {
    std::string tone = test::ToneBytes(test::kToneMpeg1);
    std::string file(64, 'x');
    for (int i = 0; i < kDistinctRecordings; ++i) file += tone;
    test::WriteFileBytes(dir_.File(kVoiceFileName), file);
    DictWriter writer;
    writer.Create(dir_.File("Vocabrix.dll"));
    for (int id = 1; id <= kWords; ++id) {
      writer.AddWord({id, "word" + std::to_string(id), "", 1, "n.\\n词", 1});
      auto at = 64 + static_cast<std::int64_t>(id % kDistinctRecordings) *
                         static_cast<std::int64_t>(tone.size());
      writer.AddVoice(id, at, static_cast<std::int64_t>(tone.size()));
    }
    writer.Finish();
    OpenDictionary(db_, dir_.File("Vocabrix.dll"));
  }
  ~VoiceLibrary() { CloseDictionary(db_); }
  const DictConnection& db() const { return db_; }
  std::string program_dir() const { return dir_.path() + "/"; }
  std::string File(const char* name) const { return dir_.File(name); }

 private:
  test::TempDir dir_{"voicebench"};
  DictConnection db_;
};

VoiceLibrary& Library() {
  static VoiceLibrary library;
  return library;
}

void BM_SpeakWordToFirstSamples(benchmark::State& state) {
  VoiceLibrary& library = Library();
  // VOCABRIX_BENCH_DRIVER chooses another output, e.g. "pulse" on a machine with sound.
  const char* driver = std::getenv("VOCABRIX_BENCH_DRIVER");
  CVoicePlayer player({.driver = driver ? driver : "test", .device = {}});
  int id = 1;
  for (auto _ : state) {
    int started = player.player()->StreamsStarted();
    auto begin = std::chrono::steady_clock::now();
    SpeakWordOutcome(player, library.db(), library.program_dir(), id);
    while (player.player()->StreamsStarted() == started) std::this_thread::yield();
    std::chrono::duration<double> delay = player.player()->FirstOutputTime() - begin;
    state.SetIterationTime(delay.count());
    player.WaitUntilIdle();
    id = id * 7 % kWords + 1;
  }
}
BENCHMARK(BM_SpeakWordToFirstSamples)->UseManualTime()->Unit(benchmark::kMillisecond);

// Processor time of one thread of this process, by name; -1 when it is not running.
double ThreadCpuSeconds(const char* name) {
  std::error_code ignored;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ignored)) {
    std::ifstream comm(task.path() / "comm");
    std::string comm_name;
    std::getline(comm, comm_name);
    if (comm_name != name) continue;
    std::ifstream schedstat(task.path() / "schedstat");
    double on_cpu_ns = 0;
    schedstat >> on_cpu_ns;
    return on_cpu_ns / 1e9;
  }
  return -1;
}

void BM_WatcherCpuWhilePlaying(benchmark::State& state) {
  VoiceLibrary& library = Library();
  for (auto _ : state) {
    std::remove(library.File("sink").c_str());
    test::HeldSink sink(library.File("sink"));
    CVoicePlayer player({.driver = "raw", .device = sink.path()});
    std::timespec process_begin{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &process_begin);
    auto begin = std::chrono::steady_clock::now();
    SpeakWordOutcome(player, library.db(), library.program_dir(), 1);
    std::this_thread::sleep_for(1s);
    double watcher = ThreadCpuSeconds(CVoicePlayer::kWatcherThreadName);
    std::timespec process_end{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &process_end);
    std::chrono::duration<double> wall = std::chrono::steady_clock::now() - begin;
    double process = (process_end.tv_sec - process_begin.tv_sec) +
                     (process_end.tv_nsec - process_begin.tv_nsec) / 1e9;
    state.counters["watcher_cpu_percent"] = 100 * watcher / wall.count();
    state.counters["process_cpu_percent"] = 100 * process / wall.count();
    state.counters["busy"] = player.Busy() ? 1 : 0;
    sink.Release();
    player.WaitUntilIdle();
  }
}
BENCHMARK(BM_WatcherCpuWhilePlaying)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vocabrix
