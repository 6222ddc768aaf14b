// Speaks texts into MP3 files: festival with the slt voice writes WAV files, lame encodes them
// (-V 7, resampled to 16 kHz, mono; silence is kept).
//
// The texts are split into one festival batch per job; each batch is one festival process that
// runs a generated Scheme script (every text a string literal in it) and reports each finished
// text on its standard output. Every finished WAV is encoded by a lame process started without a
// shell; at most `jobs` encoders run at once. A recording lands in `<cache_dir>/<stem>.mp3` only
// when it is complete (it is written under another name and renamed), so an interrupted run
// leaves nothing half-made and a later run only speaks what is missing. Progress is reported
// through a callback on the calling thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vocabrix::mkvoice {

struct SynthOptions {
  std::string cache_dir;  // must exist; working files go to its "work" sub-directory
  int jobs = 2;
  std::string festival = "festival";
  std::string lame = "lame";
};

struct SynthProgress {
  int total = 0;
  int done = 0;
  int failed = 0;
};

// The cached recording of a spoken text.
std::string CachedRecording(const std::string& cache_dir, const std::string& spoken);

// Speaks every text of `spoken` into its cached recording. Returns false (with `error`) when the
// tools cannot be started at all; texts that fail one by one are counted in the progress.
bool Synthesize(const std::vector<std::string>& spoken, const SynthOptions& options,
                const std::function<void(const SynthProgress&)>& on_progress, SynthProgress& result,
                std::string& error);

}  // namespace vocabrix::mkvoice
