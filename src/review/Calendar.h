// The days of the review, the one place where times become days. A review day begins at a
// local hour (kDefaultDayStartHour, 4:00, unless the learner chooses another), not at midnight:
// a word due on a day is there when the learner gets up, and the reviews of a late night count
// on the evening's day. Days follow the local clock through summer time: a day on which the
// clocks change lasts 23 or 25 hours. Anki's days are the same with its own hour (the Anki
// export's), and the schedule's elapsed days are UTC dates (UtcDay), as the reference scheduler
// counts them.
//
// A review day is numbered by the local date it begins on, counted in days from 1970-01-01,
// so that two days' numbers subtract into the days between them. Local time is the C library's
// (localtime_r, mktime) in the process's time zone (TZ). Any 64-bit time has a day: times
// beyond about 3,000 years from 1970 count as at that bound, so no arithmetic overflows.
// A plain value; safe on any thread.
#pragma once

#include <cstdint>
#include <string>

namespace vocabrix::review {

// The local hour at which a review day begins unless the learner chooses another.
inline constexpr int kDefaultDayStartHour = 4;
// A day of 24 hours, as the schedule's intervals count days.
inline constexpr std::int64_t kSecondsPerDay = 86400;

// A date of the (proleptic Gregorian) calendar.
struct LocalDate {
  int year = 1970;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to 31
};

class ReviewCalendar {
 public:
  // `day_start_hour` is taken into 0 to 23.
  explicit ReviewCalendar(int day_start_hour = kDefaultDayStartHour);

  int day_start_hour() const { return day_start_hour_; }
  // The number of the review day that holds `time`.
  std::int64_t DayOf(std::int64_t time) const;
  // The first second of review day `day`.
  std::int64_t DayStart(std::int64_t day) const;
  // The local date review day `day` begins on, and back: the number of the day beginning on
  // `date`.
  static LocalDate DateOf(std::int64_t day);
  static std::int64_t DayOfDate(const LocalDate& date);
  // The day as the chart names it: its date's month and day, "12/17".
  static std::string DayLabel(std::int64_t day);
  // The UTC date of `time`, in days from 1970-01-01 (whatever the time zone).
  static std::int64_t UtcDay(std::int64_t time);
  // The review days from the one holding `from` to the one holding `to`: negative when `to`
  // is on an earlier day.
  std::int64_t DaysBetween(std::int64_t from, std::int64_t to) const {
    return DayOf(to) - DayOf(from);
  }

 private:
  int day_start_hour_;
};

// The review days of times that mostly come in order (a log's records, a sorted set of due
// times): each day's bounds are worked out once, so that a run of times on one day costs no
// call of the C library. Not shared between threads.
class DayLookup {
 public:
  explicit DayLookup(const ReviewCalendar& calendar) : calendar_(calendar) {}
  std::int64_t DayOf(std::int64_t time);
  // The first second of the review day holding `time`.
  std::int64_t DayStartOf(std::int64_t time);

 private:
  const ReviewCalendar& calendar_;
  std::int64_t day_ = 0;
  std::int64_t start_ = 0;  // the day's first second
  std::int64_t end_ = 0;    // the next day's first second; start_ == end_ before the first call
};

}  // namespace vocabrix::review
