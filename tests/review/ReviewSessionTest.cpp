// The review of an archive as a window or vocabrix-cli meets it: the order of the words, the
// daily limit of new words, the marks the ratings set, the log read back on the next open, the
// day's counts and the chart's figures.
#include "review/ReviewSession.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <random>
#include <string>
#include <vector>

#include "ArchiveStoreFixture.h"

namespace vocabrix::review {
namespace {

using test::kNow;  // 2023-11-14 22:13:20 UTC; the tests run with TZ=UTC
constexpr std::int64_t kMinute = 60;
constexpr std::int64_t kDay = 86400;
// 2023-11-14 00:00 UTC.
constexpr std::int64_t kToday = kNow - kNow % kDay;

class ReviewSessionTest : public test::ArchiveStoreFixture {
 protected:
  void SetUp() override {
    ArchiveStoreFixture::SetUp();
    WriteWords(6);
    entry_ = Create(store_);
    archive_ = Open(store_, entry_.index_path);
  }
  ReviewSession OpenSession(int new_per_day = kDefaultNewPerDay) {
    ReviewSession session(store_, new_per_day);
    EXPECT_TRUE(session.Open(Open(store_, entry_.index_path)));
    return session;
  }
  // The marks of the word at `position` as the data file holds them: learned, hard.
  std::pair<int, int> Marks(int position) {
    std::pair<int, int> marks{-1, -1};
    store_.ReadPage(Open(store_, entry_.index_path), 0, [&](const WordRecord& r, int p) {
      if (p == position) marks = {r.learned, r.hard};
    });
    return marks;
  }
  std::string LogPath() const { return CArchiveStore::ReviewLogPath(entry_.index_path); }

  CArchiveStore store_ = Store();
  ArchiveEntry entry_;
  StudyArchive archive_;
};

TEST_F(ReviewSessionTest, DueWordsOldestFirstThenNewWordsUpToTheDailyLimit) {
  ReviewSession session = OpenSession(3);
  EXPECT_EQ(session.Queue(kNow), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(session.Next(kNow), 1);
  // Word 4 is due in 10 minutes, word 2 in 1 minute, word 5 in 5.5 minutes.
  ASSERT_TRUE(session.Rate(4, Rating::Good, kNow));
  ASSERT_TRUE(session.Rate(2, Rating::Again, kNow));
  ASSERT_TRUE(session.Rate(5, Rating::Hard, kNow));
  EXPECT_EQ(session.Queue(kNow), std::vector<int>{});  // three new words were today's
  EXPECT_EQ(session.Next(kNow), 0);
  EXPECT_EQ(session.NextDue(), kNow + kMinute);
  EXPECT_EQ(session.Queue(kNow + 20 * kMinute), (std::vector<int>{2, 5, 4}));
  // The next day brings three new words again, after the due ones.
  const std::int64_t tomorrow = kToday + kDay + 8 * 3600;
  EXPECT_EQ(session.Queue(tomorrow), (std::vector<int>{2, 5, 4, 1, 3, 6}));
  EXPECT_EQ(session.Next(tomorrow), 2);
}

TEST_F(ReviewSessionTest, TheLogIsReadBackAsTheSameCards) {
  ReviewSession session = OpenSession();
  const std::int64_t times[] = {kNow, kNow + 2 * kMinute, kNow + 3 * kDay, kNow + 9 * kDay};
  const Rating ratings[] = {Rating::Good, Rating::Good, Rating::Again, Rating::Easy};
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(session.Rate(3, ratings[i], times[i]));
  ASSERT_TRUE(session.Rate(1, Rating::Hard, kNow));
  EXPECT_EQ(test::ReadFileBytes(LogPath()).size(), 5 * kReviewRecordSize);

  const ReviewSession reopened = OpenSession();
  for (int position : {1, 3}) {
    SCOPED_TRACE(position);
    const Card& want = session.card(position);
    const Card& got = reopened.card(position);
    EXPECT_EQ(got.state, want.state);
    EXPECT_EQ(got.step, want.step);
    EXPECT_EQ(got.stability, want.stability);
    EXPECT_EQ(got.difficulty, want.difficulty);
    EXPECT_EQ(got.due, want.due);
    EXPECT_EQ(got.reps, want.reps);
  }
  EXPECT_EQ(reopened.card(2).state, CardState::New);
  EXPECT_EQ(reopened.skipped_records(), 0);
}

// The marks rule, from a new word on: each row rates the same word in turn.
TEST_F(ReviewSessionTest, RatingsSetTheMarksByTheRule) {
  struct Step {
    std::int64_t at;
    Rating rating;
    CardState state_after;
    std::pair<int, int> marks_after;  // learned, hard
  } steps[] = {
      {kNow, Rating::Good, CardState::Learning, {0, 0}},
      {kNow + 10 * kMinute, Rating::Good, CardState::Review, {0, 0}},  // graduates: not yet
      {kNow + 2 * kDay, Rating::Good, CardState::Review, {1, 0}},      // Good in review
      {kNow + 9 * kDay, Rating::Hard, CardState::Review, {1, 0}},
      {kNow + 20 * kDay, Rating::Again, CardState::Relearning, {0, 1}},  // takes it back
      {kNow + 20 * kDay + 10 * kMinute, Rating::Good, CardState::Review, {0, 1}},
      {kNow + 25 * kDay, Rating::Easy, CardState::Review, {1, 1}},
  };
  ReviewSession session = OpenSession();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.at - kNow);
    bool marks_stored = false;
    ASSERT_TRUE(session.Rate(2, step.rating, step.at, &marks_stored));
    EXPECT_TRUE(marks_stored);
    EXPECT_EQ(session.card(2).state, step.state_after);
    EXPECT_EQ(Marks(2), step.marks_after);
  }
  // The counts in the session's archive and on disk follow the marks.
  EXPECT_EQ(session.archive().header.unlearned_count, 5);
  EXPECT_EQ(session.archive().header.hard_count, 1);
  EXPECT_EQ(HeaderOnDisk(entry_.index_path).hard_count, 1);
}

TEST_F(ReviewSessionTest, ARatingThatMovesNoMarkLeavesTheArchiveFilesAsTheyWere) {
  const std::string index = test::ReadFileBytes(entry_.index_path);
  const std::string data = test::ReadFileBytes(CArchiveStore::DataFilePath(archive_));
  ReviewSession session = OpenSession();
  ASSERT_TRUE(session.Rate(1, Rating::Hard, kNow));
  ASSERT_TRUE(session.Rate(1, Rating::Good, kNow + kMinute));
  EXPECT_EQ(test::ReadFileBytes(entry_.index_path), index);
  EXPECT_EQ(test::ReadFileBytes(CArchiveStore::DataFilePath(archive_)), data);
}

TEST_F(ReviewSessionTest, RefusedRatingsWriteNothing) {
  ReviewSession session = OpenSession();
  for (int position : {0, -1, 7}) {
    EXPECT_FALSE(session.Rate(position, Rating::Good, kNow)) << position;
    EXPECT_EQ(errno, EINVAL);
  }
  EXPECT_FALSE(session.Rate(1, static_cast<Rating>(5), kNow));
  EXPECT_FALSE(test::FileExists(LogPath()));
  // Once the archive is deleted elsewhere, a rating stores nothing and leaves no log behind.
  ASSERT_TRUE(store_.DeleteArchive(entry_.index_path));
  EXPECT_FALSE(session.Rate(1, Rating::Good, kNow));
  EXPECT_FALSE(test::FileExists(LogPath()));
  EXPECT_EQ(session.card(1).state, CardState::New);
}

TEST_F(ReviewSessionTest, ALogThatCannotBeReadOpensNoReview) {
  ASSERT_EQ(::symlink(dir_.File("elsewhere").c_str(), LogPath().c_str()), 0);
  ReviewSession session(store_);
  EXPECT_FALSE(session.Open(archive_));
  EXPECT_EQ(session.word_count(), 0);
}

TEST_F(ReviewSessionTest, RecordsOfWordsTheArchiveDoesNotHoldAreSkipped) {
  std::string log;
  for (const ReviewEntry& e :
       {ReviewEntry{1, kNow, Rating::Good}, ReviewEntry{7, kNow, Rating::Good},
        ReviewEntry{6, kNow, Rating::Again}}) {
    unsigned char bytes[kReviewRecordSize];
    EncodeReview(e, bytes);
    log.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
  }
  test::WriteFileBytes(LogPath(), log + "torn");
  const ReviewSession session = OpenSession();
  EXPECT_EQ(session.skipped_records(), 1);
  EXPECT_TRUE(session.torn_record());
  EXPECT_EQ(session.card(1).reps, 1);
  EXPECT_EQ(session.card(6).reps, 1);
}

// A log long enough to be derived on several threads gives every word the card its own reviews
// give it, one after another.
TEST_F(ReviewSessionTest, ALongLogGivesEachWordTheCardOfItsOwnReviews) {
  std::mt19937 rng(3);
  std::vector<ReviewEntry> entries;
  std::string log;
  std::int64_t time = kNow;
  for (int i = 0; i < 20000; ++i) {
    time += static_cast<std::int64_t>(rng() % (3 * kDay));
    entries.push_back({static_cast<int>(rng() % 6) + 1, time, static_cast<Rating>(rng() % 4 + 1)});
    unsigned char bytes[kReviewRecordSize];
    EncodeReview(entries.back(), bytes);
    log.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
  }
  test::WriteFileBytes(LogPath(), log);
  std::array<Card, 6> want{};
  for (const ReviewEntry& e : entries) {
    want[static_cast<std::size_t>(e.position - 1)] =
        NextCard(want[static_cast<std::size_t>(e.position - 1)], e.time, e.rating);
  }
  const ReviewSession session = OpenSession();
  for (int position = 1; position <= 6; ++position) {
    SCOPED_TRACE(position);
    const Card& got = session.card(position);
    const Card& expected = want[static_cast<std::size_t>(position - 1)];
    EXPECT_EQ(got.reps, expected.reps);
    EXPECT_EQ(got.stability, expected.stability);
    EXPECT_EQ(got.difficulty, expected.difficulty);
    EXPECT_EQ(got.due, expected.due);
  }
  EXPECT_EQ(session.Progress(time).reviewed,
            std::ranges::count_if(
                entries, [&](const ReviewEntry& e) { return e.time >= time - time % kDay; }));
}

// A scripted month: the progress line, the retention and both halves of the chart.
TEST_F(ReviewSessionTest, DayCountsRetentionAndChart) {
  ReviewSession session = OpenSession(2);
  const std::int64_t month_ago = kToday - 35 * kDay + 9 * 3600;
  ASSERT_TRUE(session.Rate(1, Rating::Easy, month_ago));  // outside the 30 days
  ASSERT_TRUE(session.Rate(2, Rating::Easy, kToday - 3 * kDay + 9 * 3600));
  ASSERT_TRUE(session.Rate(3, Rating::Again, kToday + 9 * 3600));
  ASSERT_TRUE(session.Rate(3, Rating::Good, kToday + 9 * 3600 + kMinute));
  ASSERT_TRUE(session.Rate(3, Rating::Good, kToday + 9 * 3600 + 11 * kMinute));

  const DayProgress progress = session.Progress(kNow);
  EXPECT_EQ(progress.reviewed, 3);
  EXPECT_EQ(progress.due, 1);        // word 1, due long ago
  EXPECT_EQ(progress.new_words, 1);  // two a day, word 3 was one
  ASSERT_TRUE(session.Retention(kNow).has_value());
  EXPECT_DOUBLE_EQ(*session.Retention(kNow), 3.0 / 4);
  EXPECT_FALSE(ReviewSession(store_).Retention(kNow).has_value());

  const auto reviews = session.ReviewsPerDay(kNow);
  EXPECT_EQ(reviews[kChartDays - 1], 3);
  EXPECT_EQ(reviews[kChartDays - 4], 1);
  int total = 0;
  for (int n : reviews) total += n;
  EXPECT_EQ(total, 4);

  const auto due = session.DuePerDay(kNow);
  std::array<int, kChartDays> want{};
  for (int position : {1, 2, 3}) {
    const std::int64_t day =
        std::max<std::int64_t>((session.card(position).due - kToday) / kDay, 0);
    if (day < kChartDays) ++want[static_cast<std::size_t>(day)];
  }
  EXPECT_EQ(due, want);
  EXPECT_GE(due[0], 1);  // what is overdue counts today
}

TEST(IntervalTextTest, AsTheButtonsShowIt) {
  struct Case {
    std::int64_t seconds;
    const char* text;
  } cases[] = {
      {0, "1分钟"},
      {60, "1分钟"},
      {330, "6分钟"},
      {600, "10分钟"},
      {3 * 3600, "3小时"},
      {86400, "1天"},
      {3 * 86400, "3天"},
      {45 * 86400, "2个月"},
      {365 * 86400, "1年"},
      {548 * 86400, "1.5年"},
      {36500LL * 86400, "100年"},
  };
  for (const Case& c : cases) EXPECT_EQ(IntervalText(c.seconds), c.text) << c.seconds;
}

}  // namespace
}  // namespace vocabrix::review
