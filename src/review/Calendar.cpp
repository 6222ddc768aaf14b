#include "review/Calendar.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace vocabrix::review {
namespace {

constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = kSecondsPerDay;
// Times are taken into ±10^11 seconds (the years -1199 to 5138): the C library's local time
// and the calendar below work there, and a day's number plus or minus a few never overflows.
constexpr std::int64_t kFarTime = 100'000'000'000;
constexpr std::int64_t kFarDay = kFarTime / kDay + 2;

// a / b rounded down (b > 0), for any a.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  return a / b - (a % b < 0 ? 1 : 0);
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar, and back.
std::int64_t DayNumber(int year, unsigned month, unsigned day) {
  const std::chrono::sys_days date{std::chrono::year_month_day{
      std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)}};
  return date.time_since_epoch().count();
}

}  // namespace

ReviewCalendar::ReviewCalendar(int day_start_hour)
    : day_start_hour_(std::clamp(day_start_hour, 0, 23)) {}

std::int64_t ReviewCalendar::DayOf(std::int64_t time) const {
  const std::time_t t = static_cast<std::time_t>(std::clamp(time, -kFarTime, kFarTime));
  std::tm local{};
  if (!::localtime_r(&t, &local)) return FloorDiv(t - day_start_hour_ * kHour, kDay);
  const std::int64_t date = DayNumber(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                                      static_cast<unsigned>(local.tm_mday));
  // The hours before the day's start belong to the day before.
  return local.tm_hour < day_start_hour_ ? date - 1 : date;
}

LocalDate ReviewCalendar::DateOf(std::int64_t day) {
  day = std::clamp(day, -kFarDay, kFarDay);
  const std::chrono::year_month_day date{
      std::chrono::sys_days{std::chrono::days{static_cast<std::chrono::days::rep>(day)}}};
  return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day()))};
}

std::int64_t ReviewCalendar::DayOfDate(const LocalDate& date) {
  return DayNumber(date.year, static_cast<unsigned>(date.month), static_cast<unsigned>(date.day));
}

std::string ReviewCalendar::DayLabel(std::int64_t day) {
  const LocalDate date = DateOf(day);
  return std::to_string(date.month) + "/" + std::to_string(date.day);
}

std::int64_t ReviewCalendar::UtcDay(std::int64_t time) {
  return FloorDiv(time, kDay);
}

std::int64_t ReviewCalendar::DayStart(std::int64_t day) const {
  day = std::clamp(day, -kFarDay, kFarDay);
  const LocalDate date = DateOf(day);
  std::tm local{};
  local.tm_year = date.year - 1900;
  local.tm_mon = date.month - 1;
  local.tm_mday = date.day;
  local.tm_hour = day_start_hour_;
  local.tm_isdst = -1;  // summer time or not, as the date has it
  const std::time_t made = std::mktime(&local);
  std::int64_t guess = made == static_cast<std::time_t>(-1) ? day * kDay + day_start_hour_ * kHour
                                                            : static_cast<std::int64_t>(made);
  guess = std::clamp(guess, -kFarTime, kFarTime);
  if (DayOf(guess) == day && DayOf(guess - 1) < day) return guess;
  // The start hour is skipped or repeated by a clock change that day (or the zone moved its
  // date line): the day's first second by bisection around the guess.
  std::int64_t low = guess - 2 * kDay;   // on an earlier day
  std::int64_t high = guess + 2 * kDay;  // on this day or a later one
  while (high - low > 1) {
    const std::int64_t middle = low + (high - low) / 2;
    (DayOf(middle) >= day ? high : low) = middle;
  }
  return high;
}

std::int64_t DayLookup::DayOf(std::int64_t time) {
  if (time >= start_ && time < end_) return day_;
  day_ = calendar_.DayOf(time);
  start_ = calendar_.DayStart(day_);
  end_ = calendar_.DayStart(day_ + 1);
  if (time < start_ || time >= end_) start_ = end_;  // a day out of order: nothing kept
  return day_;
}

std::int64_t DayLookup::DayStartOf(std::int64_t time) {
  const std::int64_t day = DayOf(time);
  return start_ != end_ ? start_ : calendar_.DayStart(day);
}

}  // namespace vocabrix::review
