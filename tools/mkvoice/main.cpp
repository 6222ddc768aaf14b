// mkvoice: speaks every word of a dictionary into the voice library and records where each
// recording lies. Recordings are cached per spoken text, so a second run only speaks what is
// missing and then rebuilds the library from the cache in seconds.
// Usage: mkvoice [--jobs N] [--cache DIR] DICTIONARY.dll VOCLIB.dat
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Synthesizer.h"
#include "VoiceLibrary.h"
#include "VoiceText.h"
#include "platform/text/Gbk.h"

namespace {

using Clock = std::chrono::steady_clock;

// An empty file counts as missing, so a recording left empty is spoken again.
bool HasFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && info.st_size > 0;
}

// Words done, rate and time left; redrawn in place on a terminal, a line now and then otherwise.
class ProgressLine {
 public:
  // tty_ tests standard error, where the line is drawn.
  ProgressLine() : tty_(isatty(2)), start_(Clock::now()), last_(start_) {}
  void Show(const vocabrix::mkvoice::SynthProgress& p, bool final = false) {
    auto now = Clock::now();
    // Redraws at most every 500 ms on a terminal and every 20 s otherwise; a final call always
    // prints.
    if (!final &&
        now - last_ < (tty_ ? std::chrono::milliseconds(500) : std::chrono::seconds(20))) {
      return;
    }
    last_ = now;
    double seconds = std::chrono::duration<double>(now - start_).count();
    int finished = p.done + p.failed;
    // Failed texts count as finished. Example: 120 finished in 60 s is 2.0 words/s, and 880 of
    // 1000 left gives 440 s, shown as 7:20.
    double rate = seconds > 0 ? finished / seconds : 0;
    int left = rate > 0 ? static_cast<int>((p.total - finished) / rate) : 0;
    std::fprintf(stderr, "%sspeaking: %d/%d words (%d failed), %.1f words/s, %d:%02d left%s",
                 tty_ ? "\r" : "", finished, p.total, p.failed, rate, left / 60, left % 60,
                 tty_ && !final ? "   " : "\n");
    std::fflush(stderr);
  }

 private:
  bool tty_;
  Clock::time_point start_;
  Clock::time_point last_;
};

}  // namespace

int main(int argc, char** argv) {
  using namespace vocabrix::mkvoice;
  SynthOptions options;
  // hardware_concurrency may return 0; max keeps at least one job.
  options.jobs = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--jobs") && i + 1 < argc) {
      // atoi gives 0 for a non-number, which the jobs < 1 check below rejects.
      options.jobs = std::atoi(argv[++i]);
    } else if (!std::strcmp(argv[i], "--cache") && i + 1 < argc) {
      options.cache_dir = argv[++i];
    } else {
      // Every other argument is taken as a path, including an unknown option or a final --jobs or
      // --cache with no value.
      paths.push_back(argv[i]);
    }
  }
  if (paths.size() != 2 || options.jobs < 1) {
    std::fprintf(stderr, "usage: mkvoice [--jobs N] [--cache DIR] DICTIONARY.dll VOCLIB.dat\n");
    return 2;
  }
  const std::string& dict = paths[0];
  const std::string& voclib = paths[1];
  if (options.cache_dir.empty()) options.cache_dir = voclib + ".cache";
  // The result is ignored; the folder usually exists already from an earlier run.
  mkdir(options.cache_dir.c_str(), 0755);

  std::string error;
  std::vector<VoiceWord> words;
  if (!ReadWords(dict, words, error)) {
    std::fprintf(stderr, "mkvoice: %s\n", error.c_str());
    return 1;
  }
  std::vector<std::string> recordings;
  std::vector<std::string> missing;
  std::set<std::string> queued;
  for (const VoiceWord& word : words) {
    // d_word is stored as GBK, so it is converted to UTF-8 before its spoken form is built.
    std::string spoken = SpokenForm(vocabrix::GbkToUtf8(word.word));
    // An empty path keeps recordings aligned with words by index, which WriteVoiceLibrary relies
    // on.
    if (spoken.empty()) {
      recordings.emplace_back();
      continue;
    }
    recordings.push_back(CachedRecording(options.cache_dir, spoken));
    // queued holds each spoken text once, so words with the same spoken form share one recording
    // and are spoken once.
    if (!HasFile(recordings.back()) && queued.insert(spoken).second) missing.push_back(spoken);
  }

  auto start = Clock::now();
  if (!missing.empty()) {
    std::fprintf(stderr, "mkvoice: speaking %zu of %zu words with %d jobs\n", missing.size(),
                 words.size(), options.jobs);
    ProgressLine line;
    SynthProgress result;
    // Only a failure to start the tools ends the run here. Texts that fail one by one leave their
    // words without a recording.
    if (!Synthesize(
            missing, options, [&](const SynthProgress& p) { line.Show(p); }, result, error)) {
      std::fprintf(stderr, "mkvoice: %s\n", error.c_str());
      return 1;
    }
    line.Show(result, true);
  }

  LibraryReport report;
  if (!WriteVoiceLibrary(dict, voclib, words, recordings, report, error)) {
    std::fprintf(stderr, "mkvoice: %s\n", error.c_str());
    return 1;
  }
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("voices: %d of %d words, %lld bytes (%.1f KB a word), %.0f s\n", report.voiced,
              report.words, static_cast<long long>(report.bytes),
              report.voiced ? report.bytes / 1024.0 / report.voiced : 0.0, seconds);
  // Exits with 1 when there were words but none got a recording; an empty dictionary counts as
  // success.
  return report.voiced > 0 || report.words == 0 ? 0 : 1;
}
