// The daily reminder without a display: whether today's reminder is due, when to look again,
// how many words each archive of the study folder has due today, which one has the most and the
// line that tells the learner ("今天有 37 个单词待复习（托福练习）").
//
// Contract. Days are review days (review/Calendar.h): they begin at the calendar's hour, so a
// reminder at 02:00 with days beginning at 4:00 belongs to the day that began the evening before,
// and the date the reminder stores as shown is the local date its review day begins on. The
// reminder of a day is due from its moment, the first second at which the local clock shows the
// chosen time on that day (a time the clocks skip comes an hour later, as 2:30 becomes 3:30 EDT;
// a time they repeat counts at its first showing), until it is shown; a day it was shown on, or a
// later one (a clock put back), has none. Local time is the time zone's (TZ). CountDueWords
// reads files and may take long: run it on a worker thread; the rest is plain arithmetic, safe on
// any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "review/Calendar.h"
#include "study/ArchiveStore.h"

namespace vocabrix::reminder {

// A time of day on the local clock.
struct ReminderTime {
  int hour = 20;   // 0 to 23
  int minute = 0;  // 0 to 59
  bool operator==(const ReminderTime&) const = default;
};

// "20:00" (one or two digits for the hour, two for the minute); nothing for anything else.
std::optional<ReminderTime> ParseReminderTime(std::string_view text);
// "yyyy-MM-dd" of a real date; nothing for anything else.
std::optional<review::LocalDate> ParseLocalDate(std::string_view text);
// The date as "yyyy-MM-dd".
std::string LocalDateText(const review::LocalDate& date);

// The moment of the reminder on review day `day`.
std::int64_t ReminderMoment(const review::ReviewCalendar& calendar, std::int64_t day,
                            ReminderTime time);
// The date the reminder of the review day holding `now` is stored under once shown.
review::LocalDate ReminderDate(const review::ReviewCalendar& calendar, std::int64_t now);
// Whether the reminder of the review day holding `now` is due: its moment has come and it has
// not been shown (`last_shown` is earlier than its date, or nothing).
bool ReminderDue(const review::ReviewCalendar& calendar, std::int64_t now, ReminderTime time,
                 const std::optional<review::LocalDate>& last_shown);
// The first reminder moment after `now`.
std::int64_t NextReminderMoment(const review::ReviewCalendar& calendar, std::int64_t now,
                                ReminderTime time);

// One archive's words due today.
struct ArchiveDue {
  std::string index_path;
  std::string theme;  // GBK
  int due = 0;        // words due today, overdue ones included; new words are not counted
};

// Opens the review of every archive of the store's study folder and counts the words due on the
// review day holding `now`. An archive or review log that cannot be read is left out. Reads
// files: not on the window's thread.
std::vector<ArchiveDue> CountDueWords(const CArchiveStore& store,
                                      const review::ReviewCalendar& calendar, std::int64_t now);
// The archive with the most words due; of equal ones the first. Nothing when no word is due.
std::optional<ArchiveDue> MostDue(const std::vector<ArchiveDue>& archives);
// "今天有 37 个单词待复习（托福练习）" (GBK).
std::string ReminderLine(const ArchiveDue& archive);

}  // namespace vocabrix::reminder
