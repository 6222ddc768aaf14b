// The daily reminder's arithmetic as a learner meets it: the moment of a day's reminder, whether
// it is due, when to look again, in UTC and in New York across both 2027 clock changes (the
// expected instants worked out with date(1) from the zone files); and the words due in each
// archive of a study folder, read from real review logs.
#include "reminder/Reminder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "DueArchiveFixture.h"

namespace vocabrix::reminder {
namespace {

using review::LocalDate;
using review::ReviewCalendar;

constexpr char kNewYork[] = "America/New_York";
constexpr std::int64_t kHour = 3600;

// The review day that begins on a local date.
std::int64_t Day(int year, int month, int day) {
  return ReviewCalendar::DayOfDate({year, month, day});
}

// Each case gives a review day and a local time; with days starting at 4:00 a time before 4:00
// falls on the next calendar date, so 2:00 on the day of 14 March UTC is 1805076000, six hours
// after that day's 20:00 at 1805054400.
TEST(ReminderTest, ADaysReminderComesWhenTheLocalClockShowsItsTime) {
  struct Case {
    const char* name;
    const char* zone;
    int day_start_hour;
    std::int64_t day;
    ReminderTime time;
    // For the skipped 2:30, 1805009400 lies 9000 seconds after that night's 00:00 EST at
    // 1805000400: two and a half real hours, which the clock shows as 3:30 EDT.
    std::int64_t moment;  // UTC seconds
  } cases[] = {
      {"UTC, the evening", "UTC", 4, Day(2027, 3, 14), {20, 0}, 1805054400},
      {"UTC, after midnight: the next date, still the evening's day",
       "UTC",
       4,
       Day(2027, 3, 14),
       {2, 0},
       1805076000},
      {"New York, the evening before spring (EST)",
       kNewYork,
       4,
       Day(2027, 3, 13),
       {20, 0},
       1804986000},
      {"New York, the evening of spring (EDT)", kNewYork, 4, Day(2027, 3, 14), {20, 0}, 1805068800},
      {"New York, 2:30 the clocks skip comes as 3:30 EDT",
       kNewYork,
       4,
       Day(2027, 3, 13),
       {2, 30},
       1805009400},
      {"New York, 1:30 the clocks repeat counts at its first showing (EDT)",
       kNewYork,
       4,
       Day(2027, 11, 6),
       {1, 30},
       1825565400},
      {"New York, the evening of autumn (EST)", kNewYork, 4, Day(2027, 11, 7), {20, 0}, 1825635600},
      {"New York, days from midnight, a reminder at midnight",
       kNewYork,
       0,
       Day(2027, 3, 14),
       {0, 0},
       1805000400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScopedTimeZone zone(c.zone);
    const ReviewCalendar calendar(c.day_start_hour);
    EXPECT_EQ(ReminderMoment(calendar, c.day, c.time), c.moment);
    // DayOf must map every moment back to its own review day, the after-midnight and skipped-hour
    // cases included.
    EXPECT_EQ(calendar.DayOf(c.moment), c.day) << "the moment lies on its own review day";
  }
}

// Adds a day on the local calendar, not 86400 seconds: from 20:00 EST on 13 March to 20:00 EDT on
// 14 March is 82800 seconds, and the autumn case spans 90000.
TEST(ReminderTest, TheNextMomentIsTheNextLocalTimeNotTwentyFourHoursOn) {
  struct Case {
    const char* name;
    const char* zone;
    std::int64_t now;
    ReminderTime time;
    // From 01:00 EST at 1805004000 a reminder at the skipped 2:30 comes 5400 seconds later; after
    // the first 1:30 of the autumn night the repeated 1:30 an hour later is not taken, so the next
    // is 25 hours on.
    std::int64_t next;
  } cases[] = {
      {"UTC, before today's", "UTC", 1805054400 - 1, {20, 0}, 1805054400},
      {"UTC, at today's moment: tomorrow's", "UTC", 1805054400, {20, 0}, 1805054400 + 24 * kHour},
      {"New York, over the spring night: 23 hours", kNewYork, 1804986000, {20, 0}, 1805068800},
      {"New York, over the autumn night: 25 hours",
       kNewYork,
       1825549200 - kHour,
       {20, 0},
       1825635600},
      {"New York, 1:00 EST of the spring night, a reminder at the skipped 2:30",
       kNewYork,
       1805004000,
       {2, 30},
       1805009400},
      {"New York, after the first 1:30 of the autumn night: the second is not another",
       kNewYork,
       1825565400,
       {1, 30},
       1825565400 + 24 * kHour + kHour},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScopedTimeZone zone(c.zone);
    EXPECT_EQ(NextReminderMoment(ReviewCalendar(), c.now, c.time), c.next);
  }
}

// Due means the current review day's moment has passed and the last shown date is not that review
// day's date or later; a later date, as after putting the clock back, counts as shown.
TEST(ReminderTest, TodaysReminderIsDueFromItsMomentUntilShown) {
  const std::optional<LocalDate> never;
  struct Case {
    const char* name;
    const char* zone;
    std::int64_t now;
    std::optional<LocalDate> last_shown;
    // At 01:00 on 15 March UTC, 1805072400, the review day is still 14 March, so a reminder shown
    // on 14 March is not due again.
    bool due;
  } cases[] = {
      {"UTC, a second before 20:00", "UTC", 1805054400 - 1, never, false},
      {"UTC, at 20:00, never shown", "UTC", 1805054400, never, true},
      {"UTC, shown yesterday", "UTC", 1805054400, LocalDate{2027, 3, 13}, true},
      {"UTC, shown today", "UTC", 1805054400, LocalDate{2027, 3, 14}, false},
      {"UTC, shown on a later date (the clock was put back)", "UTC", 1805054400,
       LocalDate{2027, 3, 20}, false},
      {"UTC, 1:00 after midnight, the evening's reminder not shown", "UTC", 1805072400,
       LocalDate{2027, 3, 13}, true},
      {"UTC, 1:00 after midnight, the evening's reminder shown: the review day's date counts",
       "UTC", 1805072400, LocalDate{2027, 3, 14}, false},
      {"New York, spring, 19:59:59 EDT", kNewYork, 1805068799, LocalDate{2027, 3, 13}, false},
      {"New York, spring, 20:00 EDT", kNewYork, 1805068800, LocalDate{2027, 3, 13}, true},
      {"New York, autumn, 19:00 EST (20:00 EDT) is still early", kNewYork, 1825635600 - kHour,
       LocalDate{2027, 11, 6}, false},
      {"New York, autumn, 20:00 EST", kNewYork, 1825635600, LocalDate{2027, 11, 6}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScopedTimeZone zone(c.zone);
    // The reminder time is fixed at 20:00 in every row; only the clock, the zone and the last
    // shown date vary.
    EXPECT_EQ(ReminderDue(ReviewCalendar(), c.now, {20, 0}, c.last_shown), c.due);
  }
}

TEST(ReminderTest, TheShownDateIsTheReviewDaysDate) {
  test::ScopedTimeZone zone(kNewYork);
  // 2027-11-07 01:30 EST, before the day's 4:00: still the day of 2027-11-06.
  const LocalDate date = ReminderDate(ReviewCalendar(), 1825569000);
  EXPECT_EQ(LocalDateText(date), "2027-11-06");
  // With days starting at midnight the same instant already belongs to 2027-11-07.
  EXPECT_EQ(LocalDateText(ReminderDate(ReviewCalendar(0), 1825569000)), "2027-11-07");
}

// Parsing is strict: an hour may have one or two digits but minutes need two, no sign or trailing
// space is taken, and values must be in range; a date needs zero-padded fields, a real calendar
// day (29 February only in a leap year) and nothing after it.
TEST(ReminderTest, StoredTimesAndDatesAreReadOnlyWhenWhole) {
  struct TimeCase {
    const char* text;
    std::optional<ReminderTime> time;
  } times[] = {
      {"20:00", ReminderTime{20, 0}},  {"7:05", ReminderTime{7, 5}}, {"00:00", ReminderTime{0, 0}},
      {"23:59", ReminderTime{23, 59}}, {"24:00", std::nullopt},      {"12:60", std::nullopt},
      {"12:5", std::nullopt},          {"2000", std::nullopt},       {"", std::nullopt},
      {"-1:00", std::nullopt},         {"+1:00", std::nullopt},      {"12:00 ", std::nullopt},
      {"123:00", std::nullopt},
  };
  for (const TimeCase& c : times) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseReminderTime(c.text), c.time);
  }
  struct DateCase {
    const char* text;
    bool valid;
  } dates[] = {
      {"2027-03-14", true},  {"2028-02-29", true},   {"2027-02-29", false},
      {"2027-13-01", false}, {"2027-3-14", false},   {"2027/03/14", false},
      {"", false},           {"2027-03-14x", false}, {"20x7-03-14", false},
  };
  for (const DateCase& c : dates) {
    SCOPED_TRACE(c.text);
    const std::optional<LocalDate> date = ParseLocalDate(c.text);
    ASSERT_EQ(date.has_value(), c.valid);
    // Each accepted date prints back to exactly its input, which holds only because unpadded forms
    // are refused.
    if (date) {
      EXPECT_EQ(LocalDateText(*date), c.text);
    }
  }
}

class DueWordsTest : public test::DueArchiveFixture {};

TEST_F(DueWordsTest, EachArchiveCountsItsWordsDueTodayAndTheMostDueIsNamed) {
  // Four archives: two with words due, one whose log cannot be read, and one whose only rated word
  // is put off for days.
  const ArchiveEntry ielts = Make("雅思");
  const ArchiveEntry toefl = Make("托福练习");
  const ArchiveEntry unread = Make("读不出");
  const ArchiveEntry none = Make("没有到期");
  Rate(ielts, 1, 2);
  Rate(toefl, 1, 3);
  // A learning step due later today counts; a word put off for days does not, nor a new word.
  Rate(toefl, 4, 4, review::Rating::Again, test::kNow - 30);
  Rate(toefl, 5, 5, review::Rating::Easy, test::kNow - 30);
  Rate(none, 1, 1, review::Rating::Easy, test::kNow - 30);
  Rate(unread, 1, 1);
  const std::string unread_log = CArchiveStore::ReviewLogPath(unread.index_path);
  // A folder in the log's place makes this archive unreadable; it is left out of the counts
  // altogether rather than listed with 0.
  std::filesystem::remove(unread_log);
  std::filesystem::create_directory(unread_log);  // a log that cannot be read as a file

  const std::vector<ArchiveDue> counted = CountDueWords(store_, ReviewCalendar(), test::kNow);
  std::map<std::string, int> due;
  for (const ArchiveDue& archive : counted) due[archive.theme] = archive.due;
  // toefl's 4 are its three words rated Good a month ago plus the Again step from 30 seconds ago;
  // its Easy word and its unrated words are not due.
  EXPECT_EQ(due, (std::map<std::string, int>{{"雅思", 2}, {"托福练习", 4}, {"没有到期", 0}}));

  const std::optional<ArchiveDue> most = MostDue(counted);
  ASSERT_TRUE(most);
  EXPECT_EQ(most->index_path, toefl.index_path);
  // ReminderLine puts the count and the archive's theme into one sentence for the learner.
  EXPECT_EQ(ReminderLine(*most), "今天有 4 个单词待复习（托福练习）");
}

// MostDue gives nothing for an empty list or when every count is 0, and on equal counts keeps the
// earlier archive: b, not c.
TEST(ReminderTest, NothingIsNamedWhenNoWordIsDueAndTiesGoToTheFirst) {
  EXPECT_FALSE(MostDue({}));
  EXPECT_FALSE(MostDue({{"a", "甲", 0}, {"b", "乙", 0}}));
  const std::optional<ArchiveDue> most = MostDue({{"a", "甲", 0}, {"b", "乙", 7}, {"c", "丙", 7}});
  ASSERT_TRUE(most);
  EXPECT_EQ(most->index_path, "b");
  EXPECT_EQ(ReminderLine(*most), "今天有 7 个单词待复习（乙）");
}

}  // namespace
}  // namespace vocabrix::reminder
