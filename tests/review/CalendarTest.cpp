// Review days as a learner lives them: a day begins at a local hour, 23 or 25 hours long on the
// days the clocks change, in New York across both 2027 changes, in Shanghai and in UTC. The
// expected instants were worked out with date(1) from the zone files.
#include "review/Calendar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>

#include "TestSupport.h"

namespace vocabrix::review {
namespace {

constexpr std::int64_t kHour = 3600;

// The number of the review day that begins on a local date.
std::int64_t Day(int year, unsigned month, unsigned day) {
  return std::chrono::sys_days(std::chrono::year_month_day(std::chrono::year(year),
                                                           std::chrono::month(month),
                                                           std::chrono::day(day)))
      .time_since_epoch()
      .count();
}

TEST(ReviewCalendarTest, ADayBeginsAtItsLocalHourAndLastsAsTheClocksSay) {
  struct Case {
    const char* name;
    const char* zone;
    int hour;             // the day's start hour
    std::int64_t time;    // UTC seconds
    std::int64_t day;     // the review day holding it
    std::int64_t start;   // that day's first second
    std::int64_t length;  // its seconds
  } cases[] = {
      // 2027-03-14: 2:00 EST becomes 3:00 EDT, the day from 4:00 to 4:00 lasts 23 hours.
      {"New York, the night before spring: 03:59:59 EDT is the day before", "America/New_York", 4,
       1805011199, Day(2027, 3, 13), 1804928400, 23 * kHour},
      {"New York, spring: 04:00 EDT", "America/New_York", 4, 1805011200, Day(2027, 3, 14),
       1805011200, 24 * kHour},
      {"New York, spring, the evening: 23:30 EDT", "America/New_York", 4, 1805081400,
       Day(2027, 3, 14), 1805011200, 24 * kHour},
      // 2027-11-07: 2:00 EDT becomes 1:00 EST, the day from 4:00 to 4:00 lasts 25 hours.
      {"New York, autumn: 03:59:59 EST is the day before", "America/New_York", 4, 1825577999,
       Day(2027, 11, 6), 1825488000, 25 * kHour},
      {"New York, autumn: 04:00 EST", "America/New_York", 4, 1825578000, Day(2027, 11, 7),
       1825578000, 24 * kHour},
      {"New York, a day starting at midnight, spring", "America/New_York", 0, 1805000400,
       Day(2027, 3, 14), 1805000400, 23 * kHour},
      // A start hour the clocks skip: the day begins when 2:00 EST becomes 3:00 EDT.
      {"New York, 2:00 skipped", "America/New_York", 2, 1805007600, Day(2027, 3, 14), 1805007600,
       23 * kHour},
      {"New York, 1:59:59 EST before the skipped 2:00", "America/New_York", 2, 1805007599,
       Day(2027, 3, 13), 1804921200, 24 * kHour},
      // A start hour the clocks repeat: the day begins at the first 1:00 (EDT).
      {"New York, 1:00 repeated", "America/New_York", 1, 1825563600, Day(2027, 11, 7), 1825563600,
       25 * kHour},
      {"New York, the second 1:00 (EST)", "America/New_York", 1, 1825567200, Day(2027, 11, 7),
       1825563600, 25 * kHour},
      {"Shanghai: 04:00 CST is 20:00 UTC the day before", "Asia/Shanghai", 4, 1804968000,
       Day(2027, 3, 14), 1804968000, 24 * kHour},
      {"Shanghai: 03:59:59 CST", "Asia/Shanghai", 4, 1804967999, Day(2027, 3, 13), 1804881600,
       24 * kHour},
      {"UTC", "UTC", 4, 1804996800, Day(2027, 3, 14), 1804996800, 24 * kHour},
      {"UTC, before 1970", "UTC", 4, -86400 + 3 * kHour, Day(1969, 12, 30), -2 * 86400 + 4 * kHour,
       24 * kHour},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScopedTimeZone zone(c.zone);
    const ReviewCalendar calendar(c.hour);
    EXPECT_EQ(calendar.DayOf(c.time), c.day);
    EXPECT_EQ(calendar.DayStart(c.day), c.start);
    EXPECT_EQ(calendar.DayStart(c.day + 1) - calendar.DayStart(c.day), c.length);
  }
}

TEST(ReviewCalendarTest, DaysBetweenCountReviewDaysAcrossTheClockChanges) {
  test::ScopedTimeZone zone("America/New_York");
  const ReviewCalendar calendar;  // days from 4:00
  struct Case {
    const char* name;
    std::int64_t from;
    std::int64_t to;
    std::int64_t days;
  } cases[] = {
      // 2027-03-13 12:00 EST to 2027-03-15 03:00 EDT, before that day's start: 46 hours, 1 day.
      {"spring, the night before the second morning", 1804957200, 1805094000, 1},
      {"spring, the second morning at 4:00 EDT", 1804957200, 1805097600, 2},
      // 2027-11-06 12:00 EDT to 2027-11-07 04:00 EST: 17 hours, a day.
      {"autumn, to the next morning", 1825516800, 1825578000, 1},
      {"autumn, back again", 1825578000, 1825516800, -1},
      // 2027-11-07 00:30 EDT and 03:30 EST belong to the evening's day.
      {"autumn, the night", 1825561800, 1825576200, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(calendar.DaysBetween(c.from, c.to), c.days) << c.name;
  }
}

// The chart names a review day by the date it begins on, and the schedule counts its elapsed
// days by UTC dates: neither moves with the zone's clock changes, or with the time zone at all
// for the UTC date.
TEST(ReviewCalendarTest, ChartLabelsAndUtcDatesAcrossTheClockChanges) {
  struct Case {
    const char* name;
    const char* zone;
    std::int64_t time;
    const char* label;     // of the review day (from 4:00) holding `time`
    std::int64_t utc_day;  // the UTC date of `time`
  } cases[] = {
      {"New York, 03:30 EDT on the spring change is the evening's day", "America/New_York",
       1805009400, "3/13", Day(2027, 3, 14)},
      {"New York, 04:00 EDT on the spring change", "America/New_York", 1805011200, "3/14",
       Day(2027, 3, 14)},
      {"New York, 23:30 EST on the autumn change is the next UTC date", "America/New_York",
       1825648200, "11/7", Day(2027, 11, 8)},
      {"New York, the second 01:30 (EST) of the autumn change", "America/New_York", 1825569000,
       "11/6", Day(2027, 11, 7)},
      {"Shanghai, 04:00 CST is 20:00 UTC the day before", "Asia/Shanghai", 1804968000, "3/14",
       Day(2027, 3, 13)},
      {"UTC, new year's eve", "UTC", 1830297599, "12/31", Day(2027, 12, 31)},
      {"UTC, before 1970", "UTC", -1, "12/31", Day(1969, 12, 31)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScopedTimeZone zone(c.zone);
    const ReviewCalendar calendar;
    EXPECT_EQ(ReviewCalendar::DayLabel(calendar.DayOf(c.time)), c.label);
    EXPECT_EQ(ReviewCalendar::UtcDay(c.time), c.utc_day);
  }
  EXPECT_EQ(ReviewCalendar::UtcDay(std::numeric_limits<std::int64_t>::min()),
            std::numeric_limits<std::int64_t>::min() / kSecondsPerDay - 1);
}

// Every day's start is the first second of that day, whatever the hour, in zones whose clocks
// change at 2:00 (New York), at midnight (Havana), by half an hour (Lord Howe Island), or never.
TEST(ReviewCalendarTest, EachDayStartsAtItsFirstSecondThroughAYear) {
  for (const char* zone_name :
       {"America/New_York", "America/Havana", "Australia/Lord_Howe", "Asia/Shanghai", "UTC"}) {
    test::ScopedTimeZone zone(zone_name);
    for (int hour : {0, 1, 2, 3, 4, 23}) {
      const ReviewCalendar calendar(hour);
      for (std::int64_t day = Day(2027, 1, 1); day < Day(2028, 1, 1); ++day) {
        const std::int64_t start = calendar.DayStart(day);
        ASSERT_EQ(calendar.DayOf(start), day) << zone_name << " " << hour << " " << day;
        ASSERT_EQ(calendar.DayOf(start - 1), day - 1) << zone_name << " " << hour << " " << day;
      }
    }
  }
}

// Any 64-bit time has a day, in order, and no day's start overflows.
TEST(ReviewCalendarTest, ExtremeTimesOverflowNothing) {
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  for (const char* zone_name : {"America/New_York", "UTC"}) {
    test::ScopedTimeZone zone(zone_name);
    const ReviewCalendar calendar;
    EXPECT_LT(calendar.DayOf(kMin), calendar.DayOf(0)) << zone_name;
    EXPECT_GT(calendar.DayOf(kMax), calendar.DayOf(7258118400)) << zone_name;
    EXPECT_LT(calendar.DayStart(kMin), calendar.DayStart(0)) << zone_name;
    EXPECT_GT(calendar.DayStart(kMax), calendar.DayStart(calendar.DayOf(7258118400))) << zone_name;
    EXPECT_LE(calendar.DayStart(calendar.DayOf(kMax)), kMax) << zone_name;
    EXPECT_GT(calendar.DaysBetween(kMin, kMax), 0) << zone_name;
    EXPECT_LT(calendar.DaysBetween(kMax, kMin), 0) << zone_name;
    EXPECT_GT(calendar.DayStart(calendar.DayOf(kMax) + 1), calendar.DayStart(calendar.DayOf(0)));
  }
  EXPECT_EQ(ReviewCalendar(-5).day_start_hour(), 0);
  EXPECT_EQ(ReviewCalendar(99).day_start_hour(), 23);
}

}  // namespace
}  // namespace vocabrix::review
