/*
 * Drives festival and lame as child processes to turn texts into cached MP3 files. Synthesize
 * splits the texts round robin into one Scheme script per job and starts one festival per script,
 * with its standard output on a pipe. It then loops over three steps: it starts lame for each WAV
 * reported as ok, with at most `jobs` encoders running at once; it polls the pipes for "ok N" and
 * "failed N" lines; and it reaps finished children with waitpid. The `reported` vector is shared
 * by the line parser and the final sweep, so each text is counted exactly once, as done or as
 * failed.
 */
#include "Synthesizer.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>

#include "VoiceText.h"

// Passed to posix_spawnp so that every child gets this process's environment.
extern char** environ;

namespace vocabrix::mkvoice {
namespace {

// Lets each text report itself; an error in one text (a file that cannot be written) is caught,
// reported, and the batch goes on.
constexpr char kScriptHead[] =
    "(voice_cmu_us_slt_arctic_hts)\n"
    "(define (vocabrix_say utt index wav)\n"
    "  (unwind-protect\n"
    "    (begin (utt.synth utt) (utt.save.wave utt wav 'riff) (format t \"ok %d\\n\" index))\n"
    "    (format t \"failed %d\\n\" index))\n"
    "  (fflush nil))\n";

// Starts `argv` with standard output to `stdout_fd` (or /dev/null when -1) and standard error to
// `stderr_path`. Returns the process id, or -1.
pid_t Spawn(const std::vector<std::string>& args, int stdout_fd, const std::string& stderr_path) {
  // Standard input is /dev/null for every child. When a pipe is given, it is duplicated onto fd 1
  // and its original descriptor is closed in the child, so only fd 1 holds it there.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (stdout_fd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, stdout_fd, 1);
    posix_spawn_file_actions_addclose(&actions, stdout_fd);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  // Standard error is opened for appending, so processes that share one log add to its end instead
  // of writing over each other.
  posix_spawn_file_actions_addopen(&actions, 2, stderr_path.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                   0644);
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  // posix_spawnp searches PATH for argv[0], so the festival and lame options may be bare program
  // names. Any non-zero rc means the child was not started.
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

// One festival process and its pipe. `pending` holds the bytes after the last newline until the
// rest of the line arrives, and `texts` holds the indices into `spoken` that this batch speaks.
struct Batch {
  pid_t pid = -1;
  int out = -1;  // read end of its standard output, -1 once closed
  std::string pending;
  std::vector<int> texts;
};

}  // namespace

std::string CachedRecording(const std::string& cache_dir, const std::string& spoken) {
  return cache_dir + "/" + CacheStem(spoken) + ".mp3";
}

bool Synthesize(const std::vector<std::string>& spoken, const SynthOptions& options,
                const std::function<void(const SynthProgress&)>& on_progress, SynthProgress& result,
                std::string& error) {
  // total is fixed here. done and failed only grow, and they reach total once every text has been
  // counted.
  result = SynthProgress{static_cast<int>(spoken.size()), 0, 0};
  if (spoken.empty()) return true;
  const std::string work = options.cache_dir + "/work";
  // A failing mkdir is ignored (the folder usually exists from an earlier run); a real problem
  // shows up when the scripts cannot be written.
  mkdir(work.c_str(), 0755);
  const std::string log = work + "/festival.log";
  const std::string lame_log = work + "/lame.log";
  auto wav_of = [&](int i) { return work + "/" + CacheStem(spoken[i]) + ".wav"; };

  // One script and one festival process per job.
  const int jobs = std::max(1, std::min<int>(options.jobs, static_cast<int>(spoken.size())));
  std::vector<Batch> batches(jobs);
  // Round robin: with 2 jobs, texts 0, 2, 4 go to batch 0 and texts 1, 3, 5 go to batch 1.
  for (int i = 0; i < static_cast<int>(spoken.size()); ++i) batches[i % jobs].texts.push_back(i);
  std::vector<bool> reported(spoken.size(), false);
  for (int b = 0; b < jobs; ++b) {
    const std::string script = work + "/batch-" + std::to_string(b) + ".scm";
    {
      std::ofstream out(script, std::ios::binary | std::ios::trunc);
      out << kScriptHead;
      for (int i : batches[b].texts) {
        // The index written here is the text's position in `spoken`, so a reply line names its
        // text whichever batch spoke it.
        out << "(vocabrix_say (Utterance Text " << SchemeString(spoken[i]) << ") " << i << " "
            << SchemeString(wav_of(i)) << ")\n";
      }
      if (!out) {
        error = "cannot write " + script;
        return false;
      }
    }
    int fds[2];
    // O_CLOEXEC keeps this pipe's ends out of later children (other festivals and every lame), so
    // a read end sees end of file once its own festival exits.
    if (pipe2(fds, O_CLOEXEC) != 0) {
      error = std::string("pipe: ") + std::strerror(errno);
      return false;
    }
    batches[b].pid = Spawn({options.festival, "--batch", script}, fds[1], log);
    // The parent closes its write end at once; otherwise the read below would never see end of
    // file.
    close(fds[1]);
    batches[b].out = fds[0];
    // On a failed start, each pipe opened so far is closed and each festival already started is
    // waited for before returning.
    if (batches[b].pid < 0) {
      for (Batch& batch : batches) {
        if (batch.out >= 0) close(batch.out);
        if (batch.pid > 0) waitpid(batch.pid, nullptr, 0);
      }
      error = "cannot start " + options.festival;
      return false;
    }
  }

  std::deque<int> to_encode;
  std::map<pid_t, int> encoders;  // lame process -> text
  int festivals_running = jobs;
  // Counts a failure, reports it and removes any WAV left for that text.
  auto fail = [&](int i) {
    ++result.failed;
    on_progress(result);
    unlink(wav_of(i).c_str());
  };
  auto on_line = [&](const std::string& line) {
    int index = -1;
    // Any line that parses as neither "ok N" nor "failed N" is ignored.
    bool ok = std::sscanf(line.c_str(), "ok %d", &index) == 1;
    if (!ok && std::sscanf(line.c_str(), "failed %d", &index) != 1) return;
    // Out-of-range indices and indices already reported are ignored, so a repeated line cannot
    // count a text twice.
    if (index < 0 || index >= static_cast<int>(spoken.size()) || reported[index]) return;
    reported[index] = true;
    if (ok) {
      to_encode.push_back(index);
    } else {
      fail(index);
    }
  };

  // The loop ends only when every festival has been reaped, no WAV is waiting and no encoder is
  // running.
  while (festivals_running > 0 || !to_encode.empty() || !encoders.empty()) {
    // Start encoders up to the limit.
    while (!to_encode.empty() && static_cast<int>(encoders.size()) < jobs) {
      int i = to_encode.front();
      to_encode.pop_front();
      // lame writes to a ".part" name; only a successful exit renames it into place below.
      const std::string part = CachedRecording(options.cache_dir, spoken[i]) + ".part";
      pid_t pid = Spawn(
          {options.lame, "--quiet", "-V", "7", "--resample", "16", "-m", "m", wav_of(i), part}, -1,
          lame_log);
      if (pid < 0) {
        fail(i);
      } else {
        encoders[pid] = i;
      }
    }
    // Read what the batches report.
    std::vector<pollfd> fds;
    for (const Batch& batch : batches) {
      if (batch.out >= 0) fds.push_back({batch.out, POLLIN, 0});
    }
    // Waits at most 5 ms so the loop also gets round to reaping encoders. Readiness is then
    // checked again per batch with a zero-timeout poll.
    if (!fds.empty()) poll(fds.data(), fds.size(), 5);
    for (Batch& batch : batches) {
      if (batch.out < 0) continue;
      pollfd probe{batch.out, POLLIN, 0};
      if (poll(&probe, 1, 0) <= 0) continue;
      char buffer[4096];
      ssize_t n = read(batch.out, buffer, sizeof buffer);
      // 0 is end of file; a read error is treated the same way, and the pipe is closed.
      if (n <= 0) {
        close(batch.out);
        batch.out = -1;
        continue;
      }
      batch.pending.append(buffer, static_cast<std::size_t>(n));
      // Only complete lines go to on_line; a partial tail stays in pending for the next read.
      for (std::size_t end; (end = batch.pending.find('\n')) != std::string::npos;) {
        on_line(batch.pending.substr(0, end));
        batch.pending.erase(0, end + 1);
      }
    }
    // Reap finished processes; with no batch left to read, wait for the next one to end.
    for (bool block = fds.empty();; block = false) {
      int status = 0;
      pid_t pid = waitpid(-1, &status, block ? 0 : WNOHANG);
      if (pid <= 0) break;
      if (auto it = encoders.find(pid); it != encoders.end()) {
        int i = it->second;
        encoders.erase(it);
        const std::string mp3 = CachedRecording(options.cache_dir, spoken[i]);
        // Success needs a clean exit status and a completed rename. If either fails, the .part
        // file is removed and the text is counted as failed.
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
            std::rename((mp3 + ".part").c_str(), mp3.c_str()) == 0) {
          ++result.done;
          on_progress(result);
          unlink(wav_of(i).c_str());
        } else {
          unlink((mp3 + ".part").c_str());
          fail(i);
        }
        continue;
      }
      // A festival's end only lowers the running count; its pipe was or will be closed when read
      // reaches end of file.
      for (Batch& batch : batches) {
        if (batch.pid != pid) continue;
        batch.pid = -1;
        --festivals_running;
      }
    }
  }
  // Texts a batch never reported (festival stopped early).
  for (int i = 0; i < static_cast<int>(spoken.size()); ++i) {
    if (!reported[i]) fail(i);
  }
  // True even when every text failed; failures per text show only in result.
  return true;
}

}  // namespace vocabrix::mkvoice
