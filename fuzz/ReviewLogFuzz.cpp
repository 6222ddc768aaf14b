// libFuzzer target for the review log: the input becomes a log of reviews that check, damaged
// by bytes inserted, removed or overwritten anywhere, written to a file of its own. The log is
// read whole, then again in two reads (the first while the file was shorter, the second going
// on from its end), in pieces of any size; then a review is appended and the log read once more.
// Built and run by `fuzz/run reviewlog`.
//
// Checks from outside: the reads give exactly the records, damage and end that the rule of
// ReviewLog.h gives, worked out here over the bytes in memory; every record handed out checks;
// every review of the log that the damage left whole is read, unless a record that the damage
// formed begins in the 15 bytes before it (and so takes its place); the two reads give what the
// one gives; the append removes no byte of any record that checks, and the next read gives every
// record read before and the new one after them.
#include <fuzzer/FuzzedDataProvider.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "review/ReviewLog.h"

namespace {

namespace fs = std::filesystem;
using vocabrix::review::DecodeReview;
using vocabrix::review::EncodeReview;
using vocabrix::review::kEarliestReviewTime;
using vocabrix::review::kLatestReviewTime;
using vocabrix::review::kReviewRecordSize;
using vocabrix::review::Rating;
using vocabrix::review::ReviewEntry;
using vocabrix::review::ReviewLogRead;

constexpr std::size_t kSize = kReviewRecordSize;

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "review log fuzz: %s\n", what);
    std::abort();
  }
}

void Write(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  Check(fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()),
        "cannot write the log");
  ::close(fd);
}

std::string ReadAll(const std::string& path) {
  std::string bytes;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  Check(fd >= 0, "cannot read the log back");
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
  ::close(fd);
  return bytes;
}

// Whether a record checks at each offset of `bytes` (worked out once for each log).
std::vector<bool> Checking(const std::string& bytes) {
  std::vector<bool> checking(bytes.size(), false);
  ReviewEntry entry;
  for (std::size_t at = 0; at + kSize <= bytes.size(); ++at) {
    checking[at] = DecodeReview(reinterpret_cast<const unsigned char*>(bytes.data() + at), entry);
  }
  return checking;
}

ReviewEntry DecodeAt(const std::string& bytes, std::size_t offset) {
  ReviewEntry entry;
  DecodeReview(reinterpret_cast<const unsigned char*>(bytes.data() + offset), entry);
  return entry;
}

std::string Encode(const ReviewEntry& entry) {
  unsigned char bytes[kSize];
  EncodeReview(entry, bytes);
  return std::string(reinterpret_cast<const char*>(bytes), kSize);
}

// The rule of ReviewLog.h over bytes in memory, from `from` on.
struct Rule {
  std::vector<std::size_t> taken;  // the offsets of the records taken
  std::int64_t damaged = 0;
  bool torn = false;
  std::size_t end = 0;
};
Rule ApplyRule(const std::vector<bool>& checking, std::size_t size, std::size_t from) {
  Rule rule;
  std::size_t pos = from;
  bool searching = false;
  while (pos + kSize <= size) {
    if (checking[pos]) {
      rule.damaged += searching ? 1 : 0;
      searching = false;
      rule.taken.push_back(pos);
      pos += kSize;
    } else {
      searching = true;
      ++pos;
    }
  }
  rule.damaged += searching ? 1 : 0;
  rule.torn = !searching && pos < size;
  rule.end = pos;
  return rule;
}

struct Read {
  std::vector<ReviewEntry> entries;
  ReviewLogRead read;
};
Read ReadLog(const std::string& path, std::uint64_t from, std::size_t piece) {
  Read result;
  Check(vocabrix::review::ReadReviewLog(
            path, from, [&result](const ReviewEntry& e) { result.entries.push_back(e); },
            result.read, piece),
        "the read failed");
  return result;
}

// The read agrees with the rule over the first `size` of `bytes` from `from` on.
void CheckAgainstRule(const Read& read, const std::string& bytes, const std::vector<bool>& checking,
                      std::size_t size, std::size_t from) {
  const Rule rule = ApplyRule(checking, size, from);
  Check(read.entries.size() == rule.taken.size(), "records taken differ from the rule's");
  for (std::size_t i = 0; i < rule.taken.size(); ++i) {
    Check(read.entries[i] == DecodeAt(bytes, rule.taken[i]), "a record differs from the rule's");
  }
  for (const ReviewEntry& e : read.entries) {
    ReviewEntry again;
    const std::string encoded = Encode(e);
    Check(DecodeReview(reinterpret_cast<const unsigned char*>(encoded.data()), again) &&
              again == e && e.position >= 1 && e.time >= kEarliestReviewTime &&
              e.time < kLatestReviewTime,
          "a record handed out does not check");
  }
  Check(read.read.records == static_cast<std::int64_t>(rule.taken.size()), "records counted");
  Check(read.read.damaged == rule.damaged, "damage counted differs from the rule's");
  Check(read.read.torn == rule.torn, "torn differs from the rule's");
  Check(read.read.end == rule.end, "end differs from the rule's");
  Check(!read.read.restarted, "restarted without cause");
}

// A program directory on a memory file system, made once; its log is written for each input.
struct Folder {
  Folder() {
    const char* shm = fs::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    root = fs::path(shm) / ("vocabrix-reviewlog-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(root);
  }
  ~Folder() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  fs::path root;
};

ReviewEntry ConsumeReview(FuzzedDataProvider& input) {
  ReviewEntry entry;
  entry.position = input.ConsumeIntegralInRange<int>(1, 1 << 20);
  entry.time =
      input.ConsumeIntegralInRange<std::int64_t>(kEarliestReviewTime, kLatestReviewTime - 1);
  entry.rating = static_cast<Rating>(input.ConsumeIntegralInRange<int>(1, 4));
  return entry;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Folder folder;
  const std::string path = (folder.root / "rev_fuzz").string();
  FuzzedDataProvider input(data, size);

  // The log, and where each of its reviews is while the damage moves them (-1: touched).
  std::string log;
  std::vector<ReviewEntry> reviews;
  std::vector<long> where;
  const int count = input.ConsumeIntegralInRange<int>(0, 40);
  for (int i = 0; i < count; ++i) {
    reviews.push_back(ConsumeReview(input));
    where.push_back(static_cast<long>(log.size()));
    log += Encode(reviews.back());
  }
  const int splices = input.ConsumeIntegralInRange<int>(0, 4);
  for (int i = 0; i < splices; ++i) {
    const int kind = input.ConsumeIntegralInRange<int>(0, 2);
    const auto at = input.ConsumeIntegralInRange<std::size_t>(0, log.size());
    const auto length = input.ConsumeIntegralInRange<std::size_t>(0, 40);
    const auto begin = static_cast<long>(at);
    if (kind == 0) {  // inserted
      const std::string bytes = input.ConsumeBytesAsString(length);
      log.insert(at, bytes);
      for (long& w : where) {
        if (w < 0 || w + static_cast<long>(kSize) <= begin) continue;
        if (w < begin) {
          w = -1;
        } else {
          w += static_cast<long>(bytes.size());
        }
      }
    } else {  // removed, or overwritten
      const std::size_t n = std::min(length, log.size() - at);
      const auto finish = static_cast<long>(at + n);
      if (kind == 1) {
        log.erase(at, n);
      } else {
        const std::string bytes = input.ConsumeBytesAsString(n);
        log.replace(at, bytes.size(), bytes);
      }
      for (long& w : where) {
        if (w < 0 || w + static_cast<long>(kSize) <= begin || n == 0) continue;
        if (w < finish) {
          w = -1;
        } else if (kind == 1) {
          w -= static_cast<long>(n);
        }
      }
    }
  }
  const auto piece = input.ConsumeIntegralInRange<std::size_t>(1, 1000);
  const auto cut = input.ConsumeIntegralInRange<std::size_t>(0, log.size());
  const ReviewEntry appended = ConsumeReview(input);

  // Read whole.
  Write(path, log);
  const Read whole = ReadLog(path, 0, piece);
  const std::vector<bool> checking = Checking(log);
  CheckAgainstRule(whole, log, checking, log.size(), 0);
  const Rule rule = ApplyRule(checking, log.size(), 0);
  for (std::size_t i = 0; i < reviews.size(); ++i) {
    if (where[i] < 0) continue;
    const auto at = static_cast<std::size_t>(where[i]);
    bool overlapped = false;
    for (std::size_t before = at > kSize - 1 ? at - (kSize - 1) : 0; before < at; ++before) {
      overlapped = overlapped || checking[before];
    }
    if (overlapped) continue;
    Check(std::find(rule.taken.begin(), rule.taken.end(), at) != rule.taken.end(),
          "a review the damage left whole was not read");
  }

  // Read while the file was shorter, then on from there once it is whole.
  Write(path, log.substr(0, cut));
  const Read first = ReadLog(path, 0, piece);
  CheckAgainstRule(first, log, checking, cut, 0);
  Write(path, log);
  const Read second = ReadLog(path, first.read.end, piece);
  CheckAgainstRule(second, log, checking, log.size(), first.read.end);
  std::vector<ReviewEntry> both = first.entries;
  both.insert(both.end(), second.entries.begin(), second.entries.end());
  Check(both == whole.entries, "two reads differ from one");
  const std::int64_t damaged = first.read.damaged + second.read.damaged;
  Check(damaged == whole.read.damaged || damaged == whole.read.damaged + 1,
        "two reads count the damage otherwise than one");

  // A review appended: no byte of a record that checks is lost, every record read before is
  // read again, and the new one behind them.
  Check(vocabrix::review::AppendReview(path, appended, [] { return true; }), "the append failed");
  const std::string after = ReadAll(path);
  std::size_t common = 0;
  while (common < std::min(log.size(), after.size()) && log[common] == after[common]) ++common;
  for (std::size_t at = 0; at + kSize <= log.size(); ++at) {
    Check(!checking[at] || at + kSize <= common, "the append removed a record that checks");
  }
  const Read again = ReadLog(path, 0, piece);
  CheckAgainstRule(again, after, Checking(after), after.size(), 0);
  std::vector<ReviewEntry> expected = whole.entries;
  expected.push_back(appended);
  Check(again.entries == expected, "after the append, the records read differ");
  Check(!again.read.torn, "torn after an append");
  return 0;
}
