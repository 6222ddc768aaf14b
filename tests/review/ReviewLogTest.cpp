// The review log on disk: its record bytes, what reading keeps of a log damaged anywhere, reads
// that go on from where the last one ended, reading a log larger than the memory allowed, and
// appends that keep every record that checks and never go through a link or into another file.
#include "review/ReviewLog.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace vocabrix::review {

// For the failures' messages (found beside ReviewEntry, in this file alone).
[[maybe_unused]] static void PrintTo(const ReviewEntry& e, std::ostream* out) {
  *out << "{" << e.position << ", " << e.time << ", " << static_cast<int>(e.rating) << "}";
}

namespace {

using test::ReadFileBytes;
using test::WriteFileBytes;

std::string Record(const ReviewEntry& entry) {
  unsigned char bytes[kReviewRecordSize];
  EncodeReview(entry, bytes);
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

bool Alive() {
  return true;
}

constexpr std::int64_t kT0 = 1700000000;  // 2023-11-14 22:13:20 UTC

// The review a test log holds at `index`.
ReviewEntry Review(std::size_t index) {
  return {static_cast<int>(index % 7500) + 1, kT0 + static_cast<std::int64_t>(index) * 60,
          static_cast<Rating>(index % 4 + 1)};
}

std::string Log(std::size_t records) {
  std::string log;
  for (std::size_t i = 0; i < records; ++i) log += Record(Review(i));
  return log;
}

// Every record read from `from` on, and what the read found.
struct Read {
  std::vector<ReviewEntry> entries;
  ReviewLogRead read;
};
Read ReadFrom(const std::string& path, std::uint64_t from) {
  Read result;
  EXPECT_TRUE(ReadReviewLog(
      path, from, [&result](const ReviewEntry& e) { result.entries.push_back(e); }, result.read));
  return result;
}

TEST(ReviewLogTest, RecordBytes) {
  // Position, time and rating little-endian, a zero byte, then CRC-16/CCITT-FALSE of the 14
  // bytes before it (worked out apart from the program).
  EXPECT_EQ(Record({5, 1700000000, Rating::Good}),
            std::string("\x05\x00\x00\x00\x00\xF1\x53\x65\x00\x00\x00\x00\x03\x00\x1B\x4C", 16));
  ReviewEntry back;
  const std::string far = Record({65535, kLatestReviewTime - 1, Rating::Easy});
  ASSERT_TRUE(DecodeReview(reinterpret_cast<const unsigned char*>(far.data()), back));
  EXPECT_EQ(back.position, 65535);
  EXPECT_EQ(back.time, kLatestReviewTime - 1);
  EXPECT_EQ(back.rating, Rating::Easy);
}

TEST(ReviewLogTest, ReadingKeepsEveryWholeRecordThatChecks) {
  const std::string first = Record({1, 1700000000, Rating::Again});
  const std::string second = Record({2, 1700000060, Rating::Good});
  auto spoiled = [](std::string record, std::size_t at, char value) {
    record[at] = value;
    return record;
  };
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t entries;
    int skipped;
    bool torn;
    int last_position;
  } cases[] = {
      {"empty", "", 0, 0, false, 0},
      {"two records", first + second, 2, 0, false, 2},
      {"torn last record", first + second + second.substr(0, 9), 2, 0, true, 2},
      {"a flipped time byte", spoiled(first, 6, '\x7f') + second, 1, 1, false, 2},
      {"a flipped check byte", first + spoiled(second, 15, '\0'), 1, 1, false, 1},
      {"zeros where a record was", std::string(16, '\0') + second, 1, 1, false, 2},
      {"rating 5 with its check right", Record({1, kT0, static_cast<Rating>(5)}) + second, 1, 1,
       false, 2},
      {"position 0", Record({0, kT0, Rating::Good}) + first, 1, 1, false, 1},
      // Times no review has: a clock far off, or damage whose check happens to come out right.
      {"a time before 2000", Record({1, kEarliestReviewTime - 1, Rating::Good}) + second, 1, 1,
       false, 2},
      {"a time from 2200 on", first + Record({1, kLatestReviewTime, Rating::Good}), 1, 1, false, 1},
      {"the lowest time there is",
       Record({1, std::numeric_limits<std::int64_t>::min(), Rating::Good}) + second, 1, 1, false,
       2},
      {"the highest time there is",
       first + Record({1, std::numeric_limits<std::int64_t>::max(), Rating::Good}), 1, 1, false, 1},
      {"the first and the last review time",
       Record({1, kEarliestReviewTime, Rating::Good}) +
           Record({3, kLatestReviewTime - 1, Rating::Good}),
       2, 0, false, 3},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(dir.File("rev_x"), c.bytes);
    ReviewLogContents log;
    ASSERT_TRUE(ReadReviewLog(dir.File("rev_x"), log));
    EXPECT_EQ(log.entries.size(), c.entries);
    EXPECT_EQ(log.skipped, c.skipped);
    EXPECT_EQ(log.torn, c.torn);
    if (!log.entries.empty()) {
      EXPECT_EQ(log.entries.back().position, c.last_position);
    }
  }
}

TEST(ReviewLogTest, NoLogYetReadsAsNoReviews) {
  test::TempDir dir;
  ReviewLogContents log;
  log.skipped = 3;
  ASSERT_TRUE(ReadReviewLog(dir.File("rev_none"), log));
  EXPECT_TRUE(log.entries.empty());
  EXPECT_EQ(log.skipped, 0);
}

TEST(ReviewLogTest, AnAppendCutsATornRecordAndGoesBehindTheLastWholeOne) {
  test::TempDir dir;
  const std::string path = dir.File("rev_x");
  const std::string first = Record({1, kT0, Rating::Hard});
  WriteFileBytes(path, first + first.substr(0, 5));
  ASSERT_TRUE(AppendReview(path, {3, kT0 + 100, Rating::Easy}, Alive));
  EXPECT_EQ(ReadFileBytes(path), first + Record({3, kT0 + 100, Rating::Easy}));
}

TEST(ReviewLogTest, AFailedAppendLeavesTheRecordsBeforeIt) {
  test::TempDir dir;
  const std::string path = dir.File("rev_x");
  const std::string before = Record({1, kT0, Rating::Hard}) + Record({2, kT0, Rating::Good});
  WriteFileBytes(path, before);
  {
    test::FileSizeLimit full(before.size() + 7);  // room for a part of the record only
    EXPECT_FALSE(AppendReview(path, {3, kT0 + 100, Rating::Easy}, Alive));
    EXPECT_EQ(errno, EFBIG);
  }
  EXPECT_EQ(ReadFileBytes(path), before);
}

TEST(ReviewLogTest, AnAppendToAnArchiveThatIsGoneLeavesNoLog) {
  test::TempDir dir;
  EXPECT_FALSE(AppendReview(dir.File("rev_x"), {1, kT0, Rating::Good}, [] { return false; }));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(test::FileExists(dir.File("rev_x")));
}

// Whatever else has the log's name, reading refuses it and appending writes nowhere.
TEST(ReviewLogTest, NeverThroughALinkNorIntoAnotherFile) {
  test::TempDir dir;
  const std::string outside = dir.File("outside");
  const std::string record = Record({1, kT0, Rating::Good});
  struct Case {
    const char* name;
    void (*make)(const std::string& log, const std::string& outside);
  } cases[] = {
      {"symbolic link",
       [](const std::string& log, const std::string& to) {
         ASSERT_EQ(::symlink(to.c_str(), log.c_str()), 0);
       }},
      {"hard link", [](const std::string& log,
                       const std::string& to) { ASSERT_EQ(::link(to.c_str(), log.c_str()), 0); }},
      {"directory",
       [](const std::string& log, const std::string&) { std::filesystem::create_directory(log); }},
      {"fifo", [](const std::string& log,
                  const std::string&) { ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string log = dir.File(std::string("rev_") + c.name[0]);
    WriteFileBytes(outside, record);
    c.make(log, outside);
    ReviewLogContents read;
    EXPECT_FALSE(ReadReviewLog(log, read));
    EXPECT_FALSE(AppendReview(log, {2, kT0 + 100, Rating::Again}, Alive));
    EXPECT_EQ(ReadFileBytes(outside), record);
  }
}

// A log of ten reviews damaged in one way or another: every record the damage does not touch is
// read, and the next rating keeps every one of them (it cuts nothing but a torn record) and is
// read behind them, wherever the damage is.
TEST(ReviewLogTest, ADamagedLogKeepsEveryIntactRecordAndTheNextAppendKeepsThemToo) {
  constexpr std::size_t kRecords = 10;
  constexpr std::size_t kSize = kReviewRecordSize;
  auto insert = [](std::size_t at, std::string bytes) {
    return [at, bytes](std::string& log) { log.insert(at, bytes); };
  };
  auto remove = [](std::size_t at, std::size_t count) {
    return [at, count](std::string& log) { log.erase(at, count); };
  };
  auto overwrite = [](std::size_t at, std::size_t count, char value) {
    return [at, count, value](std::string& log) { log.replace(at, count, count, value); };
  };
  struct Case {
    const char* name;
    std::function<void(std::string&)> damage;
    std::vector<std::size_t> lost;  // the records the damage touches
    std::int64_t damaged;
    bool torn;
  } cases[] = {
      {"a byte inserted inside a record", insert(4 * kSize + 7, "\xA5"), {4}, 1, false},
      {"a byte inserted between two records", insert(4 * kSize, "\xA5"), {}, 1, false},
      {"bytes inserted in two places",
       [](std::string& log) {
         log.insert(2 * kSize + 5, "\x11");
         log.insert(7 * kSize + 1 + 9, "\x22\x33");
       },
       {2, 7},
       2,
       false},
      {"a byte removed inside a record", remove(4 * kSize + 7, 1), {4}, 1, false},
      {"a record's bytes removed but one", remove(4 * kSize + 1, kSize - 1), {4}, 1, false},
      {"bytes overwritten across two records",
       overwrite(4 * kSize + 10, 9, '\xA5'),
       {4, 5},
       1,
       false},
      {"zeros over three records", overwrite(3 * kSize, 3 * kSize, '\0'), {3, 4, 5}, 1, false},
      {"stray bytes in front", insert(0, "\x01\x02\x03"), {}, 1, false},
      {"a record's worth of zeros in front", insert(0, std::string(kSize, '\0')), {}, 1, false},
      {"junk appended", [](std::string& log) { log += std::string(40, 'Z'); }, {}, 1, false},
      {"a byte inserted into the last record", insert(9 * kSize + 3, "\xA5"), {9}, 1, false},
      {"a few bytes appended",
       [](std::string& log) { log += "\x01\x02\x03\x04\x05"; },
       {},
       0,
       true},
      {"a torn last record",
       [](std::string& log) { log += Record(Review(kRecords)).substr(0, 9); },
       {},
       0,
       true},
      {"the last record short of a byte", remove(kRecords * kSize - 1, 1), {9}, 0, true},
      {"cut in the middle of a record",
       [](std::string& log) { log.resize(6 * kSize + 3); },
       {6, 7, 8, 9},
       0,
       true},
      {"cut to zero",
       [](std::string& log) { log.clear(); },
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
       0,
       false},
  };
  test::TempDir dir;
  const std::string path = dir.File("rev_x");
  const ReviewEntry next{3, kT0 + 86400, Rating::Hard};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string damaged = Log(kRecords);
    c.damage(damaged);
    std::vector<ReviewEntry> intact;
    for (std::size_t i = 0; i < kRecords; ++i) {
      if (std::find(c.lost.begin(), c.lost.end(), i) == c.lost.end()) intact.push_back(Review(i));
    }
    WriteFileBytes(path, damaged);

    const Read before = ReadFrom(path, 0);
    EXPECT_EQ(before.entries, intact);
    EXPECT_EQ(before.read.records, static_cast<std::int64_t>(intact.size()));
    EXPECT_EQ(before.read.damaged, c.damaged);
    EXPECT_EQ(before.read.torn, c.torn);

    ASSERT_TRUE(AppendReview(path, next, Alive));
    // Only a torn record is cut: the bytes up to the end of the last record that checks.
    EXPECT_EQ(ReadFileBytes(path),
              damaged.substr(0, c.torn ? before.read.end : damaged.size()) + Record(next));
    const Read after = ReadFrom(path, 0);
    intact.push_back(next);
    EXPECT_EQ(after.entries, intact);
    EXPECT_EQ(after.read.damaged, c.damaged);
    EXPECT_FALSE(after.read.torn);
  }
}

// Damage whose last 15 bytes and the first byte of the next rating together make a record that
// checks: a read would take that record and step over the rating inside it. The rating goes in
// behind a zero byte instead, and is read.
TEST(ReviewLogTest, ARatingBehindDamageIsNeverTakenForPartOfAnotherRecord) {
  const ReviewEntry next{3, kT0 + 86400, Rating::Hard};
  const char first_byte = Record(next)[0];
  std::string lookalike;
  for (std::int64_t time = kT0; lookalike.empty() || lookalike.back() != first_byte; ++time) {
    lookalike = Record({1, time, Rating::Good});
  }
  test::TempDir dir;
  const std::string path = dir.File("rev_x");
  const std::string before = Log(3) + std::string(20, 'Z') + lookalike.substr(0, 15);
  WriteFileBytes(path, before);
  ASSERT_TRUE(AppendReview(path, next, Alive));
  EXPECT_EQ(ReadFileBytes(path), before + std::string(1, '\0') + Record(next));
  const Read read = ReadFrom(path, 0);
  EXPECT_EQ(read.entries, (std::vector<ReviewEntry>{Review(0), Review(1), Review(2), next}));
  EXPECT_EQ(read.read.damaged, 1);
}

// Damage in a log long enough to be read in several pieces: a record spoiled near the start, in
// the middle of a piece, and on either side of where the first piece ends, stray bytes that move
// every record after them off the pieces' grid.
TEST(ReviewLogTest, ALongLogDamagedInManyPlacesKeepsEveryOtherRecord) {
  constexpr std::size_t kRecords = 150000;  // 2.4 MB
  const std::vector<std::size_t> spoiled = {10, 40000, 65534, 65536, 149999};
  const std::vector<std::size_t> junk_before = {20000, 100000};
  std::string log;
  std::vector<ReviewEntry> intact;
  for (std::size_t i = 0; i < kRecords; ++i) {
    if (std::find(junk_before.begin(), junk_before.end(), i) != junk_before.end())
      log += "\x7F\x01\x02";
    std::string record = Record(Review(i));
    if (std::find(spoiled.begin(), spoiled.end(), i) != spoiled.end()) {
      record[6] = static_cast<char>(record[6] ^ 0x10);
    } else {
      intact.push_back(Review(i));
    }
    log += record;
  }
  test::TempDir dir;
  WriteFileBytes(dir.File("rev_x"), log);
  const Read read = ReadFrom(dir.File("rev_x"), 0);
  EXPECT_EQ(read.entries, intact);
  EXPECT_EQ(read.read.damaged, static_cast<std::int64_t>(spoiled.size() + junk_before.size()));
  EXPECT_FALSE(read.read.torn);
}

// A review window that is open while another process rates the same archive takes in what was
// appended since its last read, a record being written once it is whole, and starts again when
// the log was replaced.
TEST(ReviewLogTest, AReadGoesOnFromWhereTheLastOneEnded) {
  test::TempDir dir;
  const std::string path = dir.File("rev_x");
  WriteFileBytes(path, Log(3));
  Read read = ReadFrom(path, 0);
  ASSERT_EQ(read.entries.size(), 3u);
  EXPECT_EQ(read.read.end, 48u);

  ASSERT_TRUE(AppendReview(path, Review(3), Alive));
  ASSERT_TRUE(AppendReview(path, Review(4), Alive));
  read = ReadFrom(path, read.read.end);
  EXPECT_EQ(read.entries, (std::vector<ReviewEntry>{Review(3), Review(4)}));
  EXPECT_EQ(read.read.end, 80u);
  EXPECT_FALSE(read.read.restarted);

  // Half of a record another process is writing: nothing yet, and the next read starts there.
  const std::string record = Record(Review(5));
  WriteFileBytes(path, ReadFileBytes(path) + record.substr(0, 7));
  read = ReadFrom(path, read.read.end);
  EXPECT_TRUE(read.entries.empty());
  EXPECT_TRUE(read.read.torn);
  EXPECT_EQ(read.read.end, 80u);
  WriteFileBytes(path, ReadFileBytes(path) + record.substr(7));
  read = ReadFrom(path, read.read.end);
  EXPECT_EQ(read.entries, (std::vector<ReviewEntry>{Review(5)}));
  EXPECT_EQ(read.read.end, 96u);

  // Damage at the end, then a rating behind it: the damage is looked through once, the rating
  // found.
  WriteFileBytes(path, ReadFileBytes(path) + std::string(30, 'Z'));
  read = ReadFrom(path, read.read.end);
  EXPECT_TRUE(read.entries.empty());
  EXPECT_EQ(read.read.damaged, 1);
  EXPECT_FALSE(read.read.torn);
  EXPECT_EQ(read.read.end, 96u + 30 - 15);
  ASSERT_TRUE(AppendReview(path, Review(6), Alive));
  read = ReadFrom(path, read.read.end);
  EXPECT_EQ(read.entries, (std::vector<ReviewEntry>{Review(6)}));
  EXPECT_EQ(read.read.end, 96u + 30 + 16);

  // Replaced by a shorter log, then removed: read from the start.
  WriteFileBytes(path, Log(2));
  read = ReadFrom(path, read.read.end);
  EXPECT_TRUE(read.read.restarted);
  EXPECT_EQ(read.entries, (std::vector<ReviewEntry>{Review(0), Review(1)}));
  EXPECT_EQ(read.read.end, 32u);
  ASSERT_EQ(::unlink(path.c_str()), 0);
  read = ReadFrom(path, read.read.end);
  EXPECT_TRUE(read.read.restarted);
  EXPECT_TRUE(read.entries.empty());
  EXPECT_EQ(read.read.end, 0u);
}

// A review no log could hold is refused before anything is written: it would be read back as
// damage, a rating lost while it looked stored.
TEST(ReviewLogTest, AnAppendRefusesAReviewThatWouldNotCheck) {
  struct Case {
    const char* name;
    ReviewEntry entry;
    bool stored;
  } cases[] = {
      {"the first review time", {1, kEarliestReviewTime, Rating::Good}, true},
      {"the last review time", {1, kLatestReviewTime - 1, Rating::Good}, true},
      {"a time before 2000", {1, kEarliestReviewTime - 1, Rating::Good}, false},
      {"a time from 2200 on", {1, kLatestReviewTime, Rating::Good}, false},
      {"the lowest time there is",
       {1, std::numeric_limits<std::int64_t>::min(), Rating::Good},
       false},
      {"the highest time there is",
       {1, std::numeric_limits<std::int64_t>::max(), Rating::Good},
       false},
      {"position 0", {0, kT0, Rating::Good}, false},
      {"rating 0", {1, kT0, static_cast<Rating>(0)}, false},
      {"rating 5", {1, kT0, static_cast<Rating>(5)}, false},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.File("rev_x");
    ::unlink(path.c_str());
    errno = 0;
    EXPECT_EQ(AppendReview(path, c.entry, Alive), c.stored);
    if (c.stored) {
      EXPECT_EQ(ReadFrom(path, 0).entries, std::vector<ReviewEntry>{c.entry});
    } else {
      EXPECT_EQ(errno, EINVAL);
      EXPECT_FALSE(test::FileExists(path));
    }
  }
}

// A log larger than all the memory the process may have is read to its end, in a child process
// whose address space is limited: its records (48 MiB of them), a hole of 64 MiB (a sparse
// file: zeros, damage) and a last mebibyte of records.
TEST(ReviewLogTest, ReadingALogLargerThanTheMemoryAllowedNeverHoldsItWhole) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizer's shadow memory needs more address space than the limit";
#endif
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  constexpr std::size_t kFirst = 48 * kMiB / kReviewRecordSize;
  constexpr std::size_t kLast = kMiB / kReviewRecordSize;
  constexpr std::uint64_t kHole = 64 * kMiB;
  test::TempDir dir;
  const std::string path = dir.File("rev_large");
  {
    std::ofstream out(path, std::ios::binary);
    for (std::size_t i = 0; i < kFirst + kLast; i += kLast) {
      std::string piece;
      for (std::size_t j = i; j < i + kLast; ++j) piece += Record(Review(j));
      if (i == kFirst) out.seekp(static_cast<std::streamoff>(kFirst * kReviewRecordSize + kHole));
      out << piece;
    }
    ASSERT_TRUE(out.good());
  }
  const auto size = static_cast<std::size_t>(std::filesystem::file_size(path));
  const int status = test::ExitStatusInChild([&] {
    // What the process has mapped now, and 96 MiB more: less than the log.
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    if (!(statm >> pages)) return test::kSkippedStatus;
    const rlim_t limit = pages * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + 96 * kMiB;
    const rlimit as{limit, limit};
    if (::setrlimit(RLIMIT_AS, &as) != 0) return test::kSkippedStatus;
    try {  // the limit bites: the log does not fit whole
      char* volatile whole = new char[size];
      delete[] whole;
      return 10;
    } catch (const std::bad_alloc&) {
    }
    std::size_t next = 0;
    bool in_order = true;
    ReviewLogRead read;
    const bool ok = ReadReviewLog(
        path, 0,
        [&](const ReviewEntry& e) {
          in_order = in_order && e == Review(next);
          ++next;
        },
        read);
    if (!ok) return 11;
    if (!in_order || next != kFirst + kLast) return 12;
    if (read.damaged != 1 || read.torn || read.end != size) return 13;
    return 0;
  });
  if (status == test::kSkippedStatus) GTEST_SKIP() << "no address space limit here";
  EXPECT_EQ(status, 0) << "10: the limit does not bite; 11: the read failed; 12: records "
                          "missing or out of order; 13: wrong counts; -1: the read crashed";
}

}  // namespace
}  // namespace vocabrix::review
