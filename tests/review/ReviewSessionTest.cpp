// The review of an archive as a window or vocabrix-cli meets it: the order of the words, the
// daily limit of new words, the marks the ratings set, the log read back on the next open, the
// day's counts and the chart's figures.
#include "review/ReviewSession.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "ArchiveStoreFixture.h"
#include "CardExpectations.h"

namespace vocabrix::review {
namespace {

using test::kNow;  // 2023-11-14 22:13:20 UTC; the tests run with TZ=UTC
constexpr std::int64_t kMinute = 60;
constexpr std::int64_t kDay = 86400;
// 2023-11-14 00:00 UTC.
constexpr std::int64_t kToday = kNow - kNow % kDay;
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// A local clock time in the time zone the test set (none the clocks skip or repeat).
std::int64_t Local(int year, int month, int day, int hour, int minute) {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&local));
}

std::string LogOf(const std::vector<ReviewEntry>& entries) {
  std::string log;
  for (const ReviewEntry& e : entries) {
    unsigned char bytes[kReviewRecordSize];
    EncodeReview(e, bytes);
    log.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
  }
  return log;
}

class ReviewSessionTest : public test::ArchiveStoreFixture {
 protected:
  void SetUp() override {
    ArchiveStoreFixture::SetUp();
    WriteWords(6);
    entry_ = Create(store_);
    archive_ = Open(store_, entry_.index_path);
  }
  ReviewSession OpenSession(int new_per_day = kDefaultNewPerDay,
                            ReviewCalendar calendar = ReviewCalendar()) {
    ScheduleParameters parameters;
    parameters.new_per_day = new_per_day;
    ReviewSession session(store_, parameters, calendar);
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
    ExpectSameCard(reopened.card(position), session.card(position));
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

// A log long enough to be read in several stretches, each derived on several threads, gives
// every word the card its own reviews give it, one after another, and the days their counts.
TEST_F(ReviewSessionTest, ALongLogGivesEachWordTheCardOfItsOwnReviews) {
  std::mt19937 rng(3);
  std::vector<ReviewEntry> entries;
  std::int64_t time = kNow;
  for (int i = 0; i < 140000; ++i) {
    time += static_cast<std::int64_t>(rng() % (kDay / 2));
    entries.push_back({static_cast<int>(rng() % 6) + 1, time, static_cast<Rating>(rng() % 4 + 1)});
  }
  test::WriteFileBytes(LogPath(), LogOf(entries));
  std::array<Card, 6> want{};
  for (const ReviewEntry& e : entries) {
    want[static_cast<std::size_t>(e.position - 1)] =
        NextCard(want[static_cast<std::size_t>(e.position - 1)], e.time, e.rating);
  }
  const ReviewSession session = OpenSession();
  for (int position = 1; position <= 6; ++position) {
    SCOPED_TRACE(position);
    ExpectSameCard(session.card(position), want[static_cast<std::size_t>(position - 1)]);
  }
  // In UTC a review day runs from 4:00 to 4:00.
  const auto day_of = [](std::int64_t t) { return (t - 4 * 3600) / kDay; };
  std::array<int, kChartDays> reviews{};
  int recalled = 0;
  int counted = 0;
  for (const ReviewEntry& e : entries) {
    const std::int64_t ago = day_of(time) - day_of(e.time);
    if (ago >= kChartDays) continue;
    ++reviews[static_cast<std::size_t>(kChartDays - 1 - ago)];
    ++counted;
    recalled += e.rating != Rating::Again ? 1 : 0;
  }
  EXPECT_EQ(session.ReviewsPerDay(time), reviews);
  EXPECT_EQ(session.Progress(time).reviewed, reviews[kChartDays - 1]);
  EXPECT_DOUBLE_EQ(*session.Retention(time), static_cast<double>(recalled) / counted);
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

  // Word 1 (Easy, 8 days) fell due 27 days ago and counts today; word 3 (Again, Good, Good
  // within minutes: a day, as histories 31, 63 and 77 of fsrs-vectors.txt have it) falls due
  // tomorrow; word 2 (Easy three days ago) in five days.
  std::array<int, kChartDays> due{};
  due[0] = 1;
  due[1] = 1;
  due[5] = 1;
  EXPECT_EQ(session.DuePerDay(kNow), due);
}

// The words introduced on a review day count against that day's limit, however long the day:
// the days the clocks change in New York (23 and 25 hours), Shanghai and UTC, with days from
// 4:00 and from midnight.
TEST_F(ReviewSessionTest, TheDailyLimitOfNewWordsHoldsOnTheDaysTheClocksChange) {
  struct Time {
    int month, day, hour, minute;
  };
  struct Case {
    const char* name;
    const char* zone;
    int day_start_hour;
    std::vector<Time> introduced;  // a new word rated at each, in 2027
    Time now;
    int new_words_left;  // of 3 a day
  } cases[] = {
      {"New York, spring: the words of last night are last night's",
       "America/New_York",
       4,
       {{3, 13, 23, 30}, {3, 13, 23, 40}, {3, 13, 23, 50}},
       {3, 14, 10, 0},
       3},
      {"New York, spring: this morning's count",
       "America/New_York",
       4,
       {{3, 14, 5, 0}, {3, 14, 6, 0}},
       {3, 14, 23, 0},
       1},
      {"New York, spring, days from midnight",
       "America/New_York",
       0,
       {{3, 13, 23, 30}, {3, 14, 0, 30}},
       {3, 14, 10, 0},
       2},
      {"New York, autumn, days from midnight: the hour before the change counts",
       "America/New_York",
       0,
       {{11, 7, 0, 30}, {11, 7, 0, 40}, {11, 7, 0, 50}},
       {11, 7, 12, 0},
       0},
      {"New York, autumn: 3:30 is the night before",
       "America/New_York",
       4,
       {{11, 7, 3, 30}, {11, 7, 3, 40}},
       {11, 7, 12, 0},
       3},
      {"New York, autumn: the evening counts",
       "America/New_York",
       4,
       {{11, 7, 4, 0}},
       {11, 7, 23, 59},
       2},
      {"Shanghai: 3:00 is the night before",
       "Asia/Shanghai",
       4,
       {{3, 14, 3, 0}, {3, 14, 9, 0}},
       {3, 14, 9, 30},
       2},
      {"UTC: the evening counts",
       "UTC",
       4,
       {{3, 14, 21, 0}, {3, 14, 22, 0}, {3, 14, 23, 0}},
       {3, 15, 3, 59},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScopedTimeZone zone(c.zone);
    std::filesystem::remove(LogPath());
    ReviewSession session = OpenSession(3, ReviewCalendar(c.day_start_hour));
    int position = 0;
    for (const Time& t : c.introduced) {
      ASSERT_TRUE(
          session.Rate(++position, Rating::Easy, Local(2027, t.month, t.day, t.hour, t.minute)));
    }
    const std::int64_t now = Local(2027, c.now.month, c.now.day, c.now.hour, c.now.minute);
    EXPECT_EQ(session.Progress(now).new_words, c.new_words_left);
    std::vector<int> want;
    for (int i = 0; i < c.new_words_left; ++i) want.push_back(position + 1 + i);
    EXPECT_EQ(session.Queue(now), want);  // the Easy words are days away
  }
}

// A word in the review state is there from the start of the review day its due time falls on;
// a word at a learning step at its due time to the second.
TEST_F(ReviewSessionTest, AReviewWordIsDueFromTheStartOfItsDueDay) {
  struct Time {
    int month, day, hour, minute;
  };
  struct Case {
    const char* name;
    const char* zone;
    Time rated;      // Easy on a new word in 2027: 8 days of 86,400 seconds
    Time day_start;  // 4:00 of the day it falls due
  } cases[] = {
      {"UTC", "UTC", {3, 1, 22, 0}, {3, 9, 4, 0}},
      {"Shanghai", "Asia/Shanghai", {3, 1, 22, 0}, {3, 9, 4, 0}},
      // Due 2027-03-16 23:00 EDT.
      {"New York, across spring", "America/New_York", {3, 8, 22, 0}, {3, 16, 4, 0}},
      // Due 2027-11-09 21:00 EST.
      {"New York, across autumn", "America/New_York", {11, 1, 22, 0}, {11, 9, 4, 0}},
      // Due 2027-03-15 00:30 EDT, which belongs to the review day of 2027-03-14.
      {"New York, a late night across spring", "America/New_York", {3, 6, 23, 30}, {3, 14, 4, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScopedTimeZone zone(c.zone);
    std::filesystem::remove(LogPath());
    ReviewSession session = OpenSession(0);  // no new words: only what is due
    const std::int64_t rated =
        Local(2027, c.rated.month, c.rated.day, c.rated.hour, c.rated.minute);
    ASSERT_TRUE(session.Rate(1, Rating::Easy, rated));
    ASSERT_EQ(session.card(1).due, rated + 8 * kDay);  // the schedule's own due time stays
    const std::int64_t start =
        Local(2027, c.day_start.month, c.day_start.day, c.day_start.hour, c.day_start.minute);
    EXPECT_EQ(session.NextDue(), start);
    EXPECT_EQ(session.NextDueAfter(rated), start);
    EXPECT_EQ(session.NextDueAfter(start), std::nullopt);
    EXPECT_EQ(session.NextDayStart(start - 1), start);
    EXPECT_EQ(session.Next(start - 1), 0);
    EXPECT_EQ(session.Next(start), 1);
    EXPECT_EQ(session.Queue(start), std::vector<int>{1});
    EXPECT_EQ(session.Progress(start).due, 1);
    EXPECT_EQ(session.Progress(start - 1).due, 0);
  }
  // A learning step is due to the second, even across the change.
  test::ScopedTimeZone zone("America/New_York");
  std::filesystem::remove(LogPath());
  ReviewSession session = OpenSession(0);
  const std::int64_t rated = Local(2027, 3, 14, 1, 55);  // EST; due 3:05 EDT
  ASSERT_TRUE(session.Rate(2, Rating::Good, rated));
  EXPECT_EQ(session.NextDue(), rated + 10 * kMinute);
  EXPECT_EQ(session.Queue(rated + 10 * kMinute - 1), std::vector<int>{});
  EXPECT_EQ(session.Queue(rated + 10 * kMinute), std::vector<int>{2});
}

// New York's reviews around the spring change, by review day (4:00 to 4:00), and what falls
// due on the coming days.
TEST_F(ReviewSessionTest, TheChartCountsReviewDaysAcrossTheClockChange) {
  test::ScopedTimeZone zone("America/New_York");
  ReviewSession session = OpenSession();
  ASSERT_TRUE(session.Rate(1, Rating::Easy, Local(2027, 3, 13, 23, 30)));  // day 3-13
  ASSERT_TRUE(session.Rate(2, Rating::Again, Local(2027, 3, 14, 3, 30)));  // day 3-13 (EDT)
  ASSERT_TRUE(session.Rate(3, Rating::Easy, Local(2027, 3, 14, 4, 30)));   // day 3-14
  ASSERT_TRUE(session.Rate(4, Rating::Good, Local(2027, 3, 15, 2, 0)));    // day 3-14
  ASSERT_TRUE(session.Rate(5, Rating::Hard, Local(2027, 3, 15, 10, 0)));   // day 3-15
  const std::int64_t now = Local(2027, 3, 15, 12, 0);

  const auto reviews = session.ReviewsPerDay(now);
  EXPECT_EQ(reviews[kChartDays - 3], 2);
  EXPECT_EQ(reviews[kChartDays - 2], 2);
  EXPECT_EQ(reviews[kChartDays - 1], 1);
  EXPECT_EQ(session.Progress(now).reviewed, 1);
  EXPECT_DOUBLE_EQ(*session.Retention(now), 4.0 / 5);

  // Word 1 is due 2027-03-22 00:30 EDT, on the review day of 3-21; word 3 on 3-22; the three
  // learning words are overdue.
  std::array<int, kChartDays> due{};
  due[0] = 3;
  due[6] = 1;
  due[7] = 1;
  EXPECT_EQ(session.DuePerDay(now), due);
}

TEST_F(ReviewSessionTest, ImpossibleTimesAndRatingsBeforeTheLastReviewAreRefused) {
  ReviewSession session = OpenSession();
  struct Case {
    const char* name;
    std::int64_t time;
  } refused[] = {
      {"zero", 0},
      {"negative", -1},
      {"the least", kMin},
      {"the greatest", kMax},
      {"a second before 2000", kEarliestReviewTime - 1},
      {"2200", kLatestReviewTime},
  };
  for (const Case& c : refused) {
    errno = 0;
    EXPECT_FALSE(session.Rate(1, Rating::Good, c.time)) << c.name;
    EXPECT_EQ(errno, ERANGE) << c.name;
  }
  EXPECT_FALSE(test::FileExists(LogPath()));
  EXPECT_EQ(session.card(1).state, CardState::New);
  ASSERT_TRUE(session.Rate(1, Rating::Good, kEarliestReviewTime));
  ASSERT_TRUE(session.Rate(2, Rating::Good, kLatestReviewTime - 1));
  EXPECT_LT(session.card(2).due, kLatestReviewTime + kDay);

  // Before the word's last review: refused; at it: taken.
  ASSERT_TRUE(session.Rate(3, Rating::Good, kNow));
  errno = 0;
  EXPECT_FALSE(session.Rate(3, Rating::Easy, kNow - 1));
  EXPECT_EQ(errno, EINVAL);
  EXPECT_EQ(test::ReadFileBytes(LogPath()).size(), 3 * kReviewRecordSize);
  EXPECT_EQ(session.card(3).reps, 1);
  EXPECT_TRUE(session.Rate(3, Rating::Easy, kNow));
  EXPECT_EQ(session.card(3).reps, 2);
}

// Records with times no review can have, written by an older program or damage, are skipped,
// and every question put at an extreme time is answered without overflowing.
TEST_F(ReviewSessionTest, ImpossibleTimesInTheLogAreSkippedAndExtremeTimesOverflowNothing) {
  test::WriteFileBytes(LogPath(), LogOf({{1, kMax, Rating::Easy},
                                         {2, 0, Rating::Good},
                                         {3, kMin, Rating::Good},
                                         {4, -1, Rating::Again},
                                         {5, kNow, Rating::Easy},
                                         {6, kLatestReviewTime, Rating::Good}}));
  test::ScopedTimeZone zone("America/New_York");
  const ReviewSession session = OpenSession();
  EXPECT_EQ(session.skipped_records(), 2);  // stretches of damage: the four, the last
  for (int position : {1, 2, 3, 4, 6}) EXPECT_EQ(session.card(position).state, CardState::New);
  EXPECT_EQ(session.card(5).reps, 1);
  // Easy at 17:13 EST falls due 8 days later, 2023-11-22 17:13 EST: from that day's 4:00 EST.
  EXPECT_EQ(session.NextDue(), kToday + 8 * kDay + 9 * 3600);

  for (std::int64_t now : {kMin, kMin + 1, std::int64_t{-1}, std::int64_t{0}, kEarliestReviewTime,
                           kLatestReviewTime, kMax - 1, kMax}) {
    SCOPED_TRACE(now);
    const std::vector<int> queue = session.Queue(now);
    const DayProgress progress = session.Progress(now);
    EXPECT_EQ(progress.due + progress.new_words, static_cast<int>(queue.size()));
    EXPECT_EQ(session.Next(now), queue.empty() ? 0 : queue.front());
    session.ReviewsPerDay(now);
    session.Retention(now);
    int due = 0;
    for (int n : session.DuePerDay(now)) due += n;
    EXPECT_EQ(due, now < kNow ? 0 : 1);
    for (const Card& card : session.Preview(5, now)) {
      EXPECT_GE(card.due, kEarliestReviewTime);
      EXPECT_LT(card.due, kLatestReviewTime + 36500 * kDay);
    }
  }
  EXPECT_EQ(session.Queue(kMax).front(), 5);
  EXPECT_EQ(session.Queue(kMin).front(), 1);
}

// Two processes rating the same word can leave a record dated before the word's last review.
TEST_F(ReviewSessionTest, ARecordDatedBeforeItsWordsLastReviewCountsAtThatReview) {
  test::WriteFileBytes(LogPath(), LogOf({{1, kNow, Rating::Good},
                                         {1, kNow + 10 * kMinute, Rating::Good},
                                         {1, kNow + 5 * kMinute, Rating::Easy}}));
  const ReviewSession session = OpenSession();
  Card want = NextCard(Card(), kNow, Rating::Good);
  want = NextCard(want, kNow + 10 * kMinute, Rating::Good);
  want = NextCard(want, kNow + 10 * kMinute, Rating::Easy);
  ExpectSameCard(session.card(1), want);
  EXPECT_EQ(session.card(1).last_review, kNow + 10 * kMinute);
  EXPECT_EQ(session.Progress(kNow + 30 * kMinute).reviewed, 3);
  EXPECT_EQ(session.skipped_records(), 0);
}

// What another window or process stores comes into an open session by Refresh, and before each
// of its own ratings.
TEST_F(ReviewSessionTest, RefreshTakesInWhatAnotherSessionStored) {
  ReviewSession mine = OpenSession(3);
  ReviewSession other = OpenSession(3);
  ASSERT_TRUE(other.Rate(1, Rating::Good, kNow));
  ASSERT_TRUE(other.Rate(2, Rating::Again, kNow));
  ASSERT_TRUE(other.Rate(1, Rating::Good, kNow + 10 * kMinute));
  EXPECT_EQ(mine.card(1).state, CardState::New);
  ASSERT_TRUE(mine.Refresh());
  for (int position : {1, 2}) {
    SCOPED_TRACE(position);
    ExpectSameCard(mine.card(position), other.card(position));
  }
  const std::int64_t later = kNow + 90 * kMinute;  // the same review day
  EXPECT_EQ(mine.Queue(later), other.Queue(later));
  EXPECT_EQ(mine.Progress(later).reviewed, 3);
  EXPECT_EQ(mine.Progress(later).new_words, 1);
  EXPECT_EQ(mine.ReviewsPerDay(later), other.ReviewsPerDay(later));
  ASSERT_TRUE(mine.Refresh());  // nothing new: nothing counted twice
  EXPECT_EQ(mine.Progress(later).reviewed, 3);

  // A rating takes in what was stored meanwhile first: its own is after the other's.
  ASSERT_TRUE(other.Rate(3, Rating::Good, kNow + 20 * kMinute));
  errno = 0;
  EXPECT_FALSE(mine.Rate(3, Rating::Again, kNow + 15 * kMinute));
  EXPECT_EQ(errno, EINVAL);
  ASSERT_TRUE(mine.Rate(3, Rating::Again, kNow + 30 * kMinute));
  EXPECT_EQ(mine.card(3).reps, 2);
  ASSERT_TRUE(other.Refresh());
  ExpectSameCard(other.card(3), mine.card(3));
  EXPECT_EQ(other.Progress(later).reviewed, 5);
}

// Another writer's Again set its word's hard mark and moved the header's count: a session that
// took that review in and then set a mark of its own wrote the count it had read at its
// opening, so the index file said one hard word where the marks said two.
TEST_F(ReviewSessionTest, MarksStoredAfterAnotherWritersKeepTheirCounts) {
  ReviewSession mine = OpenSession();
  ReviewSession other = OpenSession();
  ASSERT_TRUE(other.Rate(1, Rating::Again, kNow));
  bool changed = false;
  ASSERT_TRUE(mine.Refresh(&changed));
  EXPECT_TRUE(changed);
  EXPECT_EQ(mine.archive().header.hard_count, 1);
  ASSERT_TRUE(mine.Refresh(&changed));
  EXPECT_FALSE(changed);
  ASSERT_TRUE(mine.Rate(2, Rating::Again, kNow + kMinute));
  EXPECT_EQ(HeaderOnDisk(entry_.index_path).hard_count, 2);
  // Taken in by the rating itself, before its own record.
  ASSERT_TRUE(other.Rate(3, Rating::Again, kNow + 2 * kMinute));
  ASSERT_TRUE(mine.Rate(4, Rating::Again, kNow + 3 * kMinute));
  EXPECT_EQ(HeaderOnDisk(entry_.index_path).hard_count, 4);
  EXPECT_EQ(mine.archive().header.hard_count, 4);
}

// An archive deleted from under an open session: its log goes with its index file. Before, the
// session read the vanished log as an empty one and offered every word as new again.
TEST_F(ReviewSessionTest, ADeletedArchiveIsToldAndTheSessionStaysAsItWas) {
  ReviewSession session = OpenSession();
  ASSERT_TRUE(session.Rate(1, Rating::Good, kNow));
  ASSERT_TRUE(store_.DeleteArchive(entry_.index_path));
  errno = 0;
  EXPECT_FALSE(session.Refresh());
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(session.card(1).reps, 1);
  EXPECT_FALSE(session.Rate(2, Rating::Good, kNow + kMinute));
  EXPECT_FALSE(test::FileExists(LogPath()));
}

// The session schedules by the parameters it is given: its steps in the buttons' previews and
// in the cards it stores, its daily number of new words; another session on the same log with
// other parameters derives the same reviews by its own.
TEST_F(ReviewSessionTest, TheSessionSchedulesByItsParameters) {
  ScheduleParameters slow;
  slow.learning_steps = {2, 15};
  slow.new_per_day = 2;
  ReviewSession session(store_, slow);
  ASSERT_TRUE(session.Open(archive_));
  EXPECT_EQ(session.Queue(kNow), (std::vector<int>{1, 2}));
  const auto preview = session.Preview(1, kNow);
  EXPECT_EQ(preview[0].due, kNow + 2 * kMinute);
  EXPECT_EQ(preview[2].due, kNow + 15 * kMinute);
  ASSERT_TRUE(session.Rate(1, Rating::Good, kNow));
  EXPECT_EQ(session.card(1).due, kNow + 15 * kMinute);
  EXPECT_EQ(session.NextDue(), kNow + 15 * kMinute);
  EXPECT_EQ(session.Progress(kNow).new_words, 1);

  ReviewSession usual(store_);
  ASSERT_TRUE(usual.Open(archive_));
  EXPECT_EQ(usual.card(1).due, kNow + 10 * kMinute);
  EXPECT_EQ(usual.Progress(kNow).new_words, 5);  // the archive's other words, fewer than 19
}

TEST_F(ReviewSessionTest, RefreshSeesARatingStoredByAnotherProcess) {
  ReviewSession session = OpenSession();
  ASSERT_TRUE(session.Rate(1, Rating::Good, kNow));
  const int status = test::ExitStatusInChild([this] {
    ReviewSession child(store_);
    if (!child.Open(Open(store_, entry_.index_path))) return 2;
    return child.Rate(4, Rating::Easy, kNow + kMinute) && child.card(1).reps == 1 ? 0 : 3;
  });
  ASSERT_EQ(status, 0);
  EXPECT_EQ(session.card(4).state, CardState::New);
  ASSERT_TRUE(session.Refresh());
  ExpectSameCard(session.card(4), NextCard(Card(), kNow + kMinute, Rating::Easy));
  EXPECT_EQ(session.Progress(kNow).reviewed, 2);
}

// A record being appended is taken in once it is whole; a log cut short or removed is derived
// again from what it holds.
TEST_F(ReviewSessionTest, RefreshFollowsATornRecordAndALogCutShort) {
  const std::string two = LogOf({{1, kNow, Rating::Good}, {2, kNow, Rating::Good}});
  test::WriteFileBytes(LogPath(), two);
  ReviewSession session = OpenSession();
  const std::string third = LogOf({{3, kNow + kMinute, Rating::Again}});
  test::WriteFileBytes(LogPath(), two + third.substr(0, 9));
  ASSERT_TRUE(session.Refresh());
  EXPECT_TRUE(session.torn_record());
  EXPECT_EQ(session.card(3).state, CardState::New);
  test::WriteFileBytes(LogPath(), two + third);
  ASSERT_TRUE(session.Refresh());
  EXPECT_FALSE(session.torn_record());
  EXPECT_EQ(session.card(3).reps, 1);
  EXPECT_EQ(session.Progress(kNow).reviewed, 3);

  test::WriteFileBytes(LogPath(), two.substr(0, kReviewRecordSize));
  ASSERT_TRUE(session.Refresh());
  EXPECT_EQ(session.card(1).reps, 1);
  EXPECT_EQ(session.card(2).state, CardState::New);
  EXPECT_EQ(session.card(3).state, CardState::New);
  EXPECT_EQ(session.Progress(kNow).reviewed, 1);
  EXPECT_EQ(session.Queue(kNow + kDay / 4).front(), 1);

  std::filesystem::remove(LogPath());
  ASSERT_TRUE(session.Refresh());
  EXPECT_EQ(session.card(1).state, CardState::New);
  EXPECT_EQ(session.NextDue(), std::nullopt);
  EXPECT_EQ(session.Progress(kNow).reviewed, 0);
}

// A log of more reviews than the process may hold in memory opens: the session keeps the cards
// and the days' counts, not the records. In a child process whose address space is limited to
// what it has mapped and 24 MiB more; the log holds 4,718,592 reviews a minute apart (72 MiB:

// Another file put in the log's place (a copy restored, another program's log), as long as the
// part read before or longer: the session went on reading at the old offset, deriving the new
// file's records from the middle. It reads the new file from its start.
TEST_F(ReviewSessionTest, ALogReplacedByAnotherAsLongIsReadFromItsStart) {
  test::WriteFileBytes(LogPath(), LogOf({{1, kNow, Rating::Good}, {2, kNow, Rating::Good}}));
  ReviewSession session = OpenSession();
  const std::string other = dir_.File("other-log");
  test::WriteFileBytes(other, LogOf({{3, kNow, Rating::Easy},
                                     {4, kNow, Rating::Again},
                                     {5, kNow + kMinute, Rating::Hard}}));
  ASSERT_EQ(std::rename(other.c_str(), LogPath().c_str()), 0);
  bool changed = false;
  ASSERT_TRUE(session.Refresh(&changed));
  EXPECT_TRUE(changed);
  for (int position : {1, 2, 6}) EXPECT_EQ(session.card(position).state, CardState::New);
  ExpectSameCard(session.card(3), NextCard(Card(), kNow, Rating::Easy));
  ExpectSameCard(session.card(4), NextCard(Card(), kNow, Rating::Again));
  ExpectSameCard(session.card(5), NextCard(Card(), kNow + kMinute, Rating::Hard));
  EXPECT_EQ(session.Progress(kNow + kMinute).reviewed, 3);
}

// more than the C library ever takes from address space it has already reserved).
TEST_F(ReviewSessionTest, ALogLargerThanTheMemoryAllowedOpens) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizer's shadow memory needs more address space than the limit";
#endif
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  constexpr int kReviews = 9 << 19;
  {
    std::ofstream out(LogPath(), std::ios::binary);
    std::vector<ReviewEntry> piece;
    for (int i = 0; i < kReviews; ++i) {
      piece.push_back({i % 6 + 1, kNow + i * kMinute, static_cast<Rating>(i % 4 + 1)});
      if (piece.size() == 65536) {
        out << LogOf(piece);
        piece.clear();
      }
    }
    ASSERT_TRUE(out.good());
  }
  const std::int64_t last = kNow + (kReviews - 1) * kMinute;
  const int status = test::ExitStatusInChild([&] {
    ::malloc_trim(0);  // what earlier tests freed goes back, not to be taken again below
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    if (!(statm >> pages)) return test::kSkippedStatus;
    const rlim_t limit = pages * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + 24 * kMiB;
    const rlimit as{limit, limit};
    if (::setrlimit(RLIMIT_AS, &as) != 0) return test::kSkippedStatus;
    try {  // the limit bites: the log's records do not fit
      char* volatile whole = new char[kReviews * kReviewRecordSize];
      delete[] whole;
      return 10;
    } catch (const std::bad_alloc&) {
    }
    ReviewSession session(store_);
    StudyArchive archive;
    if (!store_.OpenArchive(archive, entry_.index_path)) return 11;
    try {
      if (!session.Open(archive)) return 12;
    } catch (const std::bad_alloc&) {
      return 13;
    }
    for (int position = 1; position <= 6; ++position) {
      if (session.card(position).reps != (kReviews - position + 6) / 6) return 14;
    }
    // A review a minute (at 20 seconds past) from 4:00 of the last review's day (UTC).
    const std::int64_t day_start = (last - 4 * 3600) / kDay * kDay + 4 * 3600;
    if (session.Progress(last).reviewed != (last - day_start - 20) / kMinute + 1) return 15;
    return 0;
  });
  if (status == test::kSkippedStatus) GTEST_SKIP() << "no address space limit here";
  EXPECT_EQ(status, 0);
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
