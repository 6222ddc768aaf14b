// The one replay of a review log: each review told with the word's card before and after it,
// a record dated before its word's last review counted at that review, entries naming no word
// skipped, and a log replayed in two reads (another writer appending between them) giving what
// one read gives.
#include "review/Replay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "CardExpectations.h"
#include "TestSupport.h"

namespace vocabrix::review {
namespace {

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kT = 1700000000;  // 2023-11-14 22:13:20 UTC

struct Step {
  ReviewEntry entry;
  Card before;
  Card after;
};

// Everything the replay tells, in order.
class Recorder final : public ReplayVisitor {
 public:
  void Reviewed(const ReviewEntry& entry, const Card& before, const Card& after) override {
    steps.push_back({entry, before, after});
  }
  void Skipped(const ReviewEntry& entry) override { skipped.push_back(entry); }
  std::vector<Step> steps;
  std::vector<ReviewEntry> skipped;
};

TEST(ReplayTest, EachReviewIsToldWithTheWordsCardBeforeAndAfterIt) {
  const std::vector<ReviewEntry> log = {
      {1, kT, Rating::Good},
      {2, kT + 5, Rating::Again},
      {1, kT + 600, Rating::Good},
      {2, kT + 65, Rating::Good},
      {1, kT + 3 * kDay, Rating::Easy},
      {1, kT + 20 * kDay, Rating::Again},
  };
  LogReplay replay(3, Scheduler());
  Recorder recorder;
  for (const ReviewEntry& entry : log) replay.Replay(entry, recorder);
  ASSERT_EQ(recorder.steps.size(), log.size());
  EXPECT_TRUE(recorder.skipped.empty());
  std::vector<Card> last(4);  // each word's card as the steps left it
  for (std::size_t i = 0; i < log.size(); ++i) {
    SCOPED_TRACE(i);
    const Step& step = recorder.steps[i];
    EXPECT_EQ(step.entry, log[i]);
    ExpectSameCard(step.before, last[static_cast<std::size_t>(step.entry.position)]);
    ExpectSameCard(step.after, NextCard(step.before, step.entry.time, step.entry.rating));
    last[static_cast<std::size_t>(step.entry.position)] = step.after;
  }
  for (int position = 1; position <= 3; ++position) {
    ExpectSameCard(replay.card(position), last[static_cast<std::size_t>(position)]);
  }
  EXPECT_EQ(replay.card(1).lapses, 1);
  EXPECT_EQ(replay.card(3).state, CardState::New);

  replay.Reset(2);
  EXPECT_EQ(replay.word_count(), 2);
  EXPECT_EQ(replay.card(1).reps, 0);
}

// Two writers rating one word, or a clock put back: the record is counted at the word's last
// review, so the schedule never goes back; the visitor still gets the record's own time.
TEST(ReplayTest, ARecordDatedBeforeItsWordsLastReviewCountsAtThatReview) {
  struct Case {
    const char* name;
    std::int64_t time;        // of the late record
    std::int64_t counted_at;  // the time its review counts at
  } cases[] = {
      {"a day before", kT + 2 * kDay, kT + 3 * kDay},
      {"a second before", kT + 3 * kDay - 1, kT + 3 * kDay},
      {"at the same second", kT + 3 * kDay, kT + 3 * kDay},
      {"after it", kT + 4 * kDay, kT + 4 * kDay},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogReplay replay(1, Scheduler());
    Recorder recorder;
    for (const ReviewEntry& entry :
         {ReviewEntry{1, kT, Rating::Good}, ReviewEntry{1, kT + 600, Rating::Good},
          ReviewEntry{1, kT + 3 * kDay, Rating::Good}, ReviewEntry{1, c.time, Rating::Hard}}) {
      replay.Replay(entry, recorder);
    }
    ASSERT_EQ(recorder.steps.size(), 4u);
    const Step& late = recorder.steps[3];
    EXPECT_EQ(late.entry.time, c.time);
    EXPECT_EQ(late.after.last_review, c.counted_at);
    EXPECT_GE(late.after.due, recorder.steps[2].after.last_review);
    ExpectSameCard(late.after, NextCard(late.before, c.counted_at, Rating::Hard));
    ExpectSameCard(replay.card(1), late.after);
  }
}

TEST(ReplayTest, EntriesNamingNoWordAreSkippedAndChangeNoCard) {
  LogReplay replay(2, Scheduler());
  Recorder recorder;
  for (const ReviewEntry& entry :
       {ReviewEntry{3, kT, Rating::Good}, ReviewEntry{2, kT + 1, Rating::Easy},
        ReviewEntry{1000000, kT + 2, Rating::Again}}) {
    replay.Replay(entry, recorder);
  }
  ASSERT_EQ(recorder.skipped.size(), 2u);
  EXPECT_EQ(recorder.skipped[0].position, 3);
  EXPECT_EQ(recorder.skipped[1].position, 1000000);
  ASSERT_EQ(recorder.steps.size(), 1u);
  EXPECT_EQ(replay.card(1).state, CardState::New);
  EXPECT_EQ(replay.card(2).reps, 1);
}

// The session reads its log from where it left off: a log read in two reads, another writer
// appending between them, replays as the whole log read at once does.
TEST(ReplayTest, ALogReadInTwoReadsReplaysAsOneRead) {
  test::TempDir dir;
  const std::string log = dir.File("rev_log");
  const auto append = [&](int from, int to) {
    for (int i = from; i < to; ++i) {
      ASSERT_TRUE(AppendReview(
          log, {1 + i % 3, kT + i * 3 * kDay / 7, static_cast<Rating>(1 + i % kRatingCount)},
          [] { return true; }));
    }
  };
  append(0, 12);
  LogReplay twice(3, Scheduler());
  Recorder twice_told;
  ReviewLogRead read;
  ASSERT_TRUE(ReplayReviewLog(log, 0, twice, twice_told, read));
  EXPECT_EQ(read.records, 12);
  append(12, 30);
  ASSERT_TRUE(ReplayReviewLog(log, read.end, twice, twice_told, read));
  EXPECT_EQ(read.records, 18);

  LogReplay once(3, Scheduler());
  Recorder once_told;
  ASSERT_TRUE(ReplayReviewLog(log, 0, once, once_told, read));
  ASSERT_EQ(twice_told.steps.size(), once_told.steps.size());
  for (std::size_t i = 0; i < once_told.steps.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(twice_told.steps[i].entry, once_told.steps[i].entry);
    ExpectSameCard(twice_told.steps[i].after, once_told.steps[i].after);
  }
  for (int position = 1; position <= 3; ++position) {
    ExpectSameCard(twice.card(position), once.card(position));
  }

  // A log that cannot be read is told as the reader tells it.
  std::filesystem::remove(log);
  std::filesystem::create_directory(log);
  EXPECT_FALSE(ReplayReviewLog(log, 0, once, once_told, read));
}

}  // namespace
}  // namespace vocabrix::review
