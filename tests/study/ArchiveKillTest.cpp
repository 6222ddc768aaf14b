// Kills a process that stores marks at random moments, again and again, and checks that
// opening the archive afterwards leaves counts that agree with the marks and no temporary file;
// then does the same to a process that creates archives, and checks that the next listing
// leaves no data file without its index file and that every archive that got its index file is
// whole.
//
// Not part of the test suite (it forks and runs for seconds): build the target study_kill_test
// and run it as `study_kill_test [KILLS [SEED]]` (2000 kills of each process by default). After
// every kill of a marking process it
// notes whether the header disagreed with the marks and whether a temporary file was left;
// after every second kill (the others leave the repair to the next marking process, which may
// be killed during it) and at the end it opens the archive and checks it. While a process
// marks, the driver lists the folder again and again, which cleans up temporary files, and a
// mark that fails stops the marking process: it is counted as a failure. The marks are
// counted from the data file's bytes here, not by the store. A creating process reports the
// index file of every archive it has created through a pipe; after every kill the folder is
// listed once (which removes what the killed creation left) and checked: no temporary file, no
// data file that no index file names, every index file whole with a data file that holds all
// its records, and every archive reported still there. Meanwhile, as for the marks, the driver
// lists the folder again and again. Last, a process that rates words in a review session
// (appending to the review log, then storing marks) is killed at random moments; after every
// kill the log must open with every review the process had completed, in order, and nothing
// else but the one review it may have been storing, and the archive's counts must agree with
// its marks once opened. Exit status 0 when every check agreed.
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <random>
#include <set>
#include <string>

#include "DictWriter.h"
#include "app/Database.h"
#include "platform/text/Gbk.h"
#include "review/ReviewLog.h"
#include "review/ReviewSession.h"
#include "study/ArchiveFormat.h"
#include "study/ArchiveStore.h"

namespace vocabrix {
namespace {

constexpr int kRecords = 500;
constexpr unsigned kMaxDelayMicroseconds = 3000;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out.flush());
}

// An archive of kRecords unmarked records, written without the store.
bool WriteArchive(const std::string& study, const std::string& index_path) {
  std::string data(kRecords * kWordRecordSize, '\0');
  for (int n = 0; n < kRecords; ++n) {
    WordRecord record;
    record.offset = n * static_cast<int>(kWordRecordSize);
    record.word_id = n + 1;
    CopyToField(record.word, "word");
    EncodeRecord(record, reinterpret_cast<unsigned char*>(data.data()) + record.offset);
  }
  ArchiveHeader header;
  header.total_words = kRecords;
  header.unlearned_count = kRecords;
  CopyToField(header.name, "kill test");
  CopyToField(header.data_file, "dat_kill");
  unsigned char bytes[kArchiveHeaderSize];
  EncodeHeader(header, bytes);
  return WriteAll(study + "dat_kill", data) &&
         WriteAll(index_path, std::string(reinterpret_cast<char*>(bytes), sizeof bytes));
}

struct Counts {
  int unlearned = -1;
  int hard = -1;
  bool operator==(const Counts&) const = default;
};

// The counts the header on disk holds.
Counts HeaderCounts(const std::string& index_path) {
  std::string bytes = ReadAll(index_path);
  if (bytes.size() != kArchiveHeaderSize) return {};
  unsigned char raw[kArchiveHeaderSize];
  std::copy(bytes.begin(), bytes.end(), raw);
  ArchiveHeader header;
  DecodeHeader(raw, header);
  return {header.unlearned_count, header.hard_count};
}

// The counts the marks in the data file call for.
Counts MarkCounts(const std::string& data_path) {
  std::string data = ReadAll(data_path);
  if (data.size() != kRecords * kWordRecordSize) return {};
  Counts counts{kRecords, 0};
  for (int n = 0; n < kRecords; ++n) {
    counts.unlearned -= data[n * kWordRecordSize + kLearnedByte] != 0 ? 1 : 0;
    counts.hard += data[n * kWordRecordSize + kHardByte] != 0 ? 1 : 0;
  }
  return counts;
}

int TemporaryFiles(const std::string& study) {
  int found = 0;
  for (const auto& entry : std::filesystem::directory_iterator(study)) {
    std::string name = entry.path().filename().string();
    if (name != "dat_kill" && name != "idx_kill") ++found;
  }
  return found;
}

// A new program directory under /tmp with an empty study folder, ending with '/'; empty when
// it cannot be made.
std::string NewProgramDir() {
  char dir_template[] = "/tmp/vocabrix-kill-XXXXXX";
  if (!::mkdtemp(dir_template)) return {};
  const std::string program_dir = std::string(dir_template) + "/";
  return std::filesystem::create_directory(program_dir + "study/") ? program_dir : std::string();
}

// Forks a process that runs `child` (which never returns) with the writing end of a pipe; the
// reading end goes to `from_child`. -1 when no process could be started.
template <typename Child>
pid_t Start(Child child, int& from_child) {
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    ::close(fds[0]);
    child(fds[1]);
  }
  ::close(fds[1]);
  from_child = fds[0];
  return pid;
}

// Kills the process and waits for it; false when it had already stopped by itself (its work
// failed).
bool Kill(pid_t pid) {
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFSIGNALED(status);
}

// The marking process: opens the archive, says so through `ready`, and stores random marks
// until it is killed, counting them in `stored` (shared with the driver).
[[noreturn]] void MarkForever(const CArchiveStore& store, const std::string& index_path,
                              unsigned seed, int ready, std::atomic<long>* stored) {
  StudyArchive archive;
  if (!store.OpenArchive(archive, index_path)) std::_Exit(2);
  if (::write(ready, "r", 1) != 1) std::_Exit(2);
  std::mt19937 rng(seed);
  for (;;) {
    const int offset = static_cast<int>(rng() % kRecords) * static_cast<int>(kWordRecordSize);
    const int flag = static_cast<int>(rng() & 1);
    const bool done = (rng() & 1) != 0 ? store.SetLearned(archive, offset, flag)
                                       : store.SetHard(archive, offset, flag);
    if (!done) std::_Exit(3);
    ++*stored;
  }
}

int RunMarking(int kills, unsigned seed) {
  const std::string program_dir = NewProgramDir();
  if (program_dir.empty()) return 2;
  const std::string study = program_dir + "study/";
  const std::string index_path = study + "idx_kill";
  const std::string data_path = study + "dat_kill";
  if (!WriteArchive(study, index_path)) return 2;
  DictConnection db;  // marks need no dictionary
  const CArchiveStore store(db, program_dir);
  std::mt19937 rng(seed);
  void* shared = ::mmap(nullptr, sizeof(std::atomic<long>), PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) return 2;
  auto* stored = new (shared) std::atomic<long>(0);

  long listings = 0;
  int early_kills = 0, stale_headers = 0, left_temporaries = 0, checks = 0, disagreements = 0,
      temporaries_after_open = 0, failed_processes = 0;
  for (int kill = 0; kill < kills; ++kill) {
    const unsigned child_seed = static_cast<unsigned>(rng());
    int ready = -1;
    const pid_t pid =
        Start([&](int to_driver) { MarkForever(store, index_path, child_seed, to_driver, stored); },
              ready);
    if (pid < 0) return 2;
    // Most kills hit the marking; one in four may come while the process still opens the
    // archive (and repairs what the last kill left).
    const bool early = rng() % 4 == 0;
    char byte = 0;
    if (early) {
      ++early_kills;
    } else if (::read(ready, &byte, 1) != 1) {
      ++failed_processes;
    }
    // Meanwhile the folder is listed again and again, as another instance would: its clean-up
    // must never take the temporary file of a save still running (the mark would fail).
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::microseconds(
                              rng() % (early ? kMaxDelayMicroseconds / 3 : kMaxDelayMicroseconds));
    do {
      store.ListArchives();
      ++listings;
    } while (std::chrono::steady_clock::now() < deadline);
    if (!Kill(pid)) ++failed_processes;  // it stopped by itself: a mark failed
    ::close(ready);

    if (HeaderCounts(index_path) != MarkCounts(data_path)) ++stale_headers;
    if (TemporaryFiles(study) > 0) ++left_temporaries;
    if (kill % 2 == 0 && kill != kills - 1) continue;
    ++checks;
    StudyArchive archive;
    const bool opened = store.OpenArchive(archive, index_path);
    const Counts marks = MarkCounts(data_path);
    const Counts in_memory{archive.header.unlearned_count, archive.header.hard_count};
    if (!opened || HeaderCounts(index_path) != marks || in_memory != marks) ++disagreements;
    if (TemporaryFiles(study) > 0) ++temporaries_after_open;
  }
  std::filesystem::remove_all(program_dir);

  std::printf(
      "seed %u: %d kills of a marking process (%d of them 0 to %u us after its start, the "
      "others 0 to %u us after it had opened the archive); %ld marks stored\n"
      "  right after the kill: header disagreed with the marks %d times, a temporary file was "
      "left %d times\n"
      "  %d opens checked: %d disagreements, %d times a temporary file remained; %d marking "
      "processes stopped by themselves (a mark failed) during %ld listings\n",
      seed, kills, early_kills, kMaxDelayMicroseconds / 3, kMaxDelayMicroseconds, stored->load(),
      stale_headers, left_temporaries, checks, disagreements, temporaries_after_open,
      failed_processes, listings);
  return disagreements == 0 && temporaries_after_open == 0 && failed_processes == 0 ? 0 : 1;
}

// The words of the creating processes' archives: enough that writing their data file takes a
// while, so that kills also come while the files are written.
constexpr int kWords = 400;

bool WriteDictionary(const std::string& path) {
  DictWriter writer;
  if (!writer.Create(path)) return false;
  for (int id = 1; id <= kWords; ++id) {
    char word[16];
    std::snprintf(word, sizeof word, "w%05d", id);
    if (!writer.AddWord({id, word, "s", 0, "n.\\n word", 1 | 16})) return false;  // category 4
  }
  return writer.Finish();
}

// The creating process: creates archives until it is killed, writing the name of each index
// file and a line feed to `created` once the store has created it.
[[noreturn]] void CreateForever(const std::string& program_dir, unsigned seed, int created) {
  // A connection of its own: the driver's process must not share one with it.
  DictConnection db;
  if (!OpenDictionary(db, program_dir + kDictionaryFileName)) std::_Exit(2);
  std::mt19937 rng(seed);
  CArchiveStore store(db, program_dir, {}, [&rng] { return static_cast<int>(rng() & 0x7FFF); });
  for (;;) {
    ArchiveEntry entry;
    if (!store.CreateArchive("kill test", 4,
                             (rng() & 1) != 0 ? ArchiveOrder::Shuffled : ArchiveOrder::Alphabetical,
                             entry))
      std::_Exit(3);
    const std::string line = std::filesystem::path(entry.index_path).filename().string() + "\n";
    if (::write(created, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
      std::_Exit(2);
    }
  }
}

// What a study folder holds: its index files with their headers, its data files, the rest.
struct Folder {
  std::set<std::string> data_files;
  std::set<std::string> named;   // the data files the whole index files name
  std::set<std::string> whole;   // index files whose data file holds every record
  std::set<std::string> broken;  // index files that are short or whose data falls short
  int others = 0;                // temporary files and anything else
};

Folder LookAt(const std::string& study) {
  Folder folder;
  for (const auto& entry : std::filesystem::directory_iterator(study)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("dat_")) {
      folder.data_files.insert(name);
      continue;
    }
    if (!name.starts_with("idx_")) {
      ++folder.others;
      continue;
    }
    const std::string bytes = ReadAll(study + name);
    if (bytes.size() != kArchiveHeaderSize) {
      folder.broken.insert(name);
      continue;
    }
    unsigned char raw[kArchiveHeaderSize];
    std::copy(bytes.begin(), bytes.end(), raw);
    ArchiveHeader header;
    DecodeHeader(raw, header);
    const std::string data_file(FieldText(header.data_file));
    folder.named.insert(data_file);
    const bool holds = ReadAll(study + data_file).size() ==
                       static_cast<std::size_t>(header.total_words) * kWordRecordSize;
    (holds && header.total_words == kWords ? folder.whole : folder.broken).insert(name);
  }
  return folder;
}

int RunCreating(int kills, unsigned seed) {
  const std::string program_dir = NewProgramDir();
  if (program_dir.empty()) return 2;
  const std::string study = program_dir + "study/";
  if (!WriteDictionary(program_dir + kDictionaryFileName)) return 2;
  DictConnection no_dictionary;  // listing needs none
  const CArchiveStore store(no_dictionary, program_dir);
  std::mt19937 rng(seed);

  long listings = 0, created = 0;
  int orphans_left_by_kills = 0, temporaries_left_by_kills = 0, orphans_after_listing = 0,
      others_after_listing = 0, broken = 0, lost = 0, failed_processes = 0;
  for (int kill = 0; kill < kills; ++kill) {
    const unsigned child_seed = static_cast<unsigned>(rng());
    int created_names = -1;
    const pid_t pid = Start(
        [&](int to_driver) { CreateForever(program_dir, child_seed, to_driver); }, created_names);
    if (pid < 0) return 2;
    // The pipe is drained while the process runs, so that it never waits on a full pipe.
    ::fcntl(created_names, F_SETFL, O_NONBLOCK);
    std::string reported;
    auto drain = [&] {
      char buffer[4096];
      ssize_t n;
      while ((n = ::read(created_names, buffer, sizeof buffer)) > 0) {
        reported.append(buffer, static_cast<std::size_t>(n));
      }
    };
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::microseconds(rng() % (4 * kMaxDelayMicroseconds));
    do {
      store.ListArchives();
      ++listings;
      drain();
    } while (std::chrono::steady_clock::now() < deadline);
    if (!Kill(pid)) ++failed_processes;  // it stopped by itself: a creation failed
    drain();
    ::close(created_names);

    const Folder left = LookAt(study);
    for (const std::string& data_file : left.data_files) {
      if (!left.named.contains(data_file)) {
        ++orphans_left_by_kills;
        break;
      }
    }
    if (left.others > 0) ++temporaries_left_by_kills;
    store.ListArchives();
    const Folder listed = LookAt(study);
    for (const std::string& data_file : listed.data_files) {
      orphans_after_listing += listed.named.contains(data_file) ? 0 : 1;
    }
    others_after_listing += listed.others;
    broken += static_cast<int>(listed.broken.size());
    for (std::size_t at = 0, end; (end = reported.find('\n', at)) != std::string::npos;
         at = end + 1) {
      ++created;
      lost += listed.whole.contains(reported.substr(at, end - at)) ? 0 : 1;
    }
    // Each process starts with an empty folder, so that listings stay short.
    for (const auto& entry : std::filesystem::directory_iterator(study)) {
      std::filesystem::remove_all(entry.path());
    }
  }
  std::filesystem::remove_all(program_dir);

  std::printf(
      "seed %u: %d kills of a creating process (0 to %u us after its start); %ld archives "
      "created\n"
      "  right after the kill: a data file without index file was left %d times, a temporary "
      "file %d times\n"
      "  after the next listing: %d data files without index file, %d other files, %d index "
      "files not whole, %d created archives lost; %d creating processes stopped by themselves "
      "(a creation failed) during %ld listings\n",
      seed, kills, 4 * kMaxDelayMicroseconds, created, orphans_left_by_kills,
      temporaries_left_by_kills, orphans_after_listing, others_after_listing, broken, lost,
      failed_processes, listings);
  return orphans_after_listing == 0 && others_after_listing == 0 && broken == 0 && lost == 0 &&
                 failed_processes == 0
             ? 0
             : 1;
}

// What the rating processes share with the driver: every review a process is about to store,
// and how many reviews have been stored (the count rises once Rate has returned).
struct RatingShared {
  static constexpr long kCapacity = 1 << 22;
  std::atomic<long> completed;
  review::ReviewEntry reviews[kCapacity];
};

constexpr std::int64_t kReviewStart = 1700000000;

// The rating process: opens the review of the archive, says so through `ready`, and rates
// random words at times 10 minutes apart until it is killed.
[[noreturn]] void RateForever(const CArchiveStore& store, const std::string& index_path,
                              unsigned seed, int ready, RatingShared* shared) {
  StudyArchive archive;
  review::ReviewSession session(store);
  if (!store.OpenArchive(archive, index_path) || !session.Open(archive)) std::_Exit(2);
  if (::write(ready, "r", 1) != 1) std::_Exit(2);
  std::mt19937 rng(seed);
  for (long n = shared->completed.load();; ++n) {
    if (n >= RatingShared::kCapacity) std::_Exit(4);
    const review::ReviewEntry entry{static_cast<int>(rng() % kRecords) + 1, kReviewStart + n * 600,
                                    static_cast<review::Rating>(rng() % 4 + 1)};
    shared->reviews[n] = entry;
    if (!session.Rate(entry.position, entry.rating, entry.time)) std::_Exit(3);
    shared->completed.store(n + 1);
  }
}

bool SameReview(const review::ReviewEntry& a, const review::ReviewEntry& b) {
  return a.position == b.position && a.time == b.time && a.rating == b.rating;
}

int RunRating(int kills, unsigned seed) {
  const std::string program_dir = NewProgramDir();
  if (program_dir.empty()) return 2;
  const std::string study = program_dir + "study/";
  const std::string index_path = study + "idx_kill";
  const std::string data_path = study + "dat_kill";
  const std::string log_path = CArchiveStore::ReviewLogPath(index_path);
  if (!WriteArchive(study, index_path)) return 2;
  DictConnection db;  // reviews need no dictionary
  const CArchiveStore store(db, program_dir);
  std::mt19937 rng(seed);
  void* memory = ::mmap(nullptr, sizeof(RatingShared), PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return 2;
  auto* shared = static_cast<RatingShared*>(memory);
  shared->completed.store(0);

  long in_flight_kept = 0;
  int lost = 0, foreign = 0, unreadable = 0, damaged = 0, torn = 0, disagreements = 0,
      failed_processes = 0;
  for (int kill = 0; kill < kills; ++kill) {
    const unsigned child_seed = static_cast<unsigned>(rng());
    int ready = -1;
    const pid_t pid =
        Start([&](int to_driver) { RateForever(store, index_path, child_seed, to_driver, shared); },
              ready);
    if (pid < 0) return 2;
    char byte = 0;
    if (::read(ready, &byte, 1) != 1) ++failed_processes;
    ::usleep(rng() % kMaxDelayMicroseconds);
    if (!Kill(pid)) ++failed_processes;  // it stopped by itself: a rating failed
    ::close(ready);

    // The log holds every completed review in order, and at most the one being stored.
    const long completed = shared->completed.load();
    review::ReviewLogContents log;
    if (!review::ReadReviewLog(log_path, log)) {
      ++unreadable;
      continue;
    }
    damaged += log.skipped;
    torn += log.torn ? 1 : 0;
    const long held = static_cast<long>(log.entries.size());
    for (long n = 0; n < std::min(held, completed); ++n) {
      if (!SameReview(log.entries[static_cast<std::size_t>(n)], shared->reviews[n])) {
        ++foreign;
        break;
      }
    }
    if (held < completed) ++lost;
    if (held > completed + 1) ++foreign;
    if (held == completed + 1) {
      if (!SameReview(log.entries.back(), shared->reviews[completed])) ++foreign;
      // The review went in before the kill: it counts as completed from here on.
      shared->completed.store(completed + 1);
      ++in_flight_kept;
    }
    StudyArchive archive;
    review::ReviewSession session(store);
    if (!store.OpenArchive(archive, index_path) || !session.Open(archive)) ++unreadable;
    const Counts marks = MarkCounts(data_path);
    if (HeaderCounts(index_path) != marks ||
        Counts{archive.header.unlearned_count, archive.header.hard_count} != marks) {
      ++disagreements;
    }
  }
  const long reviews = shared->completed.load();
  ::munmap(memory, sizeof(RatingShared));
  std::filesystem::remove_all(program_dir);

  std::printf(
      "seed %u: %d kills of a rating process (0 to %u us after it had opened the review); %ld "
      "reviews stored, %ld of them by a process killed before its rating returned\n"
      "  after the kills: %d logs that would not open, %d completed reviews lost, %d times "
      "reviews the processes never stored, %d damaged and %d torn records, %d times the counts "
      "disagreed with the marks; %d rating processes stopped by themselves (a rating failed)\n",
      seed, kills, kMaxDelayMicroseconds, reviews, in_flight_kept, unreadable, lost, foreign,
      damaged, torn, disagreements, failed_processes);
  return unreadable == 0 && lost == 0 && foreign == 0 && damaged == 0 && disagreements == 0 &&
                 failed_processes == 0
             ? 0
             : 1;
}

}  // namespace
}  // namespace vocabrix

int main(int argc, char** argv) {
  const int kills = argc > 1 ? std::atoi(argv[1]) : 2000;
  const unsigned seed =
      argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : std::random_device{}();
  if (kills <= 0) return 2;
  const int marking = vocabrix::RunMarking(kills, seed);
  const int creating = vocabrix::RunCreating(kills, seed);
  const int rating = vocabrix::RunRating(kills, seed);
  return std::max({marking, creating, rating});
}
