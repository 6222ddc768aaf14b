// The review log on disk: its record bytes, what reading keeps of a torn or damaged log, and
// appends that never go through a link or into another file.
#include "review/ReviewLog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "TestSupport.h"

namespace vocabrix::review {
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

TEST(ReviewLogTest, RecordBytes) {
  // Position, time and rating little-endian, a zero byte, then CRC-16/CCITT-FALSE of the 14
  // bytes before it (worked out apart from the program).
  EXPECT_EQ(Record({5, 1700000000, Rating::Good}),
            std::string("\x05\x00\x00\x00\x00\xF1\x53\x65\x00\x00\x00\x00\x03\x00\x1B\x4C", 16));
  ReviewEntry back;
  const std::string far = Record({65535, -1, Rating::Easy});
  ASSERT_TRUE(DecodeReview(reinterpret_cast<const unsigned char*>(far.data()), back));
  EXPECT_EQ(back.position, 65535);
  EXPECT_EQ(back.time, -1);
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
      {"rating 5 with its check right", Record({1, 5, static_cast<Rating>(5)}) + second, 1, 1,
       false, 2},
      {"position 0", Record({0, 5, Rating::Good}) + first, 1, 1, false, 1},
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
  const std::string first = Record({1, 100, Rating::Hard});
  WriteFileBytes(path, first + first.substr(0, 5));
  ASSERT_TRUE(AppendReview(path, {3, 200, Rating::Easy}, Alive));
  EXPECT_EQ(ReadFileBytes(path), first + Record({3, 200, Rating::Easy}));
}

TEST(ReviewLogTest, AFailedAppendLeavesTheRecordsBeforeIt) {
  test::TempDir dir;
  const std::string path = dir.File("rev_x");
  const std::string before = Record({1, 100, Rating::Hard}) + Record({2, 100, Rating::Good});
  WriteFileBytes(path, before);
  {
    test::FileSizeLimit full(before.size() + 7);  // room for a part of the record only
    EXPECT_FALSE(AppendReview(path, {3, 200, Rating::Easy}, Alive));
  }
  EXPECT_EQ(ReadFileBytes(path), before);
}

TEST(ReviewLogTest, AnAppendToAnArchiveThatIsGoneLeavesNoLog) {
  test::TempDir dir;
  EXPECT_FALSE(AppendReview(dir.File("rev_x"), {1, 100, Rating::Good}, [] { return false; }));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(test::FileExists(dir.File("rev_x")));
}

// Whatever else has the log's name, reading refuses it and appending writes nowhere.
TEST(ReviewLogTest, NeverThroughALinkNorIntoAnotherFile) {
  test::TempDir dir;
  const std::string outside = dir.File("outside");
  const std::string record = Record({1, 100, Rating::Good});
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
    EXPECT_FALSE(AppendReview(log, {2, 200, Rating::Again}, Alive));
    EXPECT_EQ(ReadFileBytes(outside), record);
  }
}

}  // namespace
}  // namespace vocabrix::review
