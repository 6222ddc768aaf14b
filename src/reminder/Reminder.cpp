/*
 * Turns reminder settings and the review calendar into answers for the reminder's timer. Times and
 * dates are parsed and written as text here, and a reminder's moment comes from a calendar whose
 * days begin at the reminder's own hour. ReminderDue and NextReminderMoment both start from the
 * review day holding now. CountDueWords opens every archive with a fresh review session, and
 * MostDue and ReminderLine pick from its result and word it.
 */
#include "reminder/Reminder.h"

#include <charconv>
#include <chrono>
#include <cstdio>

#include "review/ReviewSession.h"

namespace vocabrix::reminder {
namespace {

constexpr std::int64_t kMinute = 60;

// The whole number `text` holds, digits only, of `min_digits` to `max_digits` digits.
std::optional<int> Digits(std::string_view text, std::size_t min_digits, std::size_t max_digits) {
  if (text.size() < min_digits || text.size() > max_digits) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars accepts a leading minus for an int, so a sign is refused here to keep the text to
  // digits; parsing that stops early, as in "1a", also fails.
  if (error != std::errc() || end != text.data() + text.size() || text.front() == '-' ||
      text.front() == '+') {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<ReminderTime> ParseReminderTime(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::optional<int> hour = Digits(text.substr(0, colon), 1, 2);
  // Hours take one or two digits, minutes exactly two: "7:05" gives 7 and 5, while "7:5" and
  // "20:00:00" fail.
  const std::optional<int> minute = Digits(text.substr(colon + 1), 2, 2);
  if (!hour || !minute || *hour > 23 || *minute > 59) return std::nullopt;
  return ReminderTime{*hour, *minute};
}

std::optional<review::LocalDate> ParseLocalDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const std::optional<int> year = Digits(text.substr(0, 4), 4, 4);
  const std::optional<int> month = Digits(text.substr(5, 2), 2, 2);
  const std::optional<int> day = Digits(text.substr(8, 2), 2, 2);
  if (!year || !month || !day) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year(*year),
                                         std::chrono::month(static_cast<unsigned>(*month)),
                                         std::chrono::day(static_cast<unsigned>(*day))};
  // ok() refuses dates the digits allow but the calendar lacks, such as 2023-02-30 or month 13.
  if (!date.ok()) return std::nullopt;
  return review::LocalDate{*year, *month, *day};
}

std::string LocalDateText(const review::LocalDate& date) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

std::int64_t ReminderMoment(const review::ReviewCalendar& calendar, std::int64_t day,
                            ReminderTime time) {
  // A time before the hour the review day begins at is on the next date. The hour's first second
  // on a date is the start of a review day beginning at that hour, skipped and repeated hours
  // included; the minutes follow it.
  const std::int64_t date = time.hour < calendar.day_start_hour() ? day + 1 : day;
  // A calendar whose days begin at the reminder's hour lets DayStart find that hour's first second
  // on the date, with its handling of clock changes. With days beginning at 4:00 and a time of
  // 02:15 on review day D, this is the start of 2:00 on date D+1 plus 900 seconds.
  return review::ReviewCalendar(time.hour).DayStart(date) + time.minute * kMinute;
}

review::LocalDate ReminderDate(const review::ReviewCalendar& calendar, std::int64_t now) {
  return review::ReviewCalendar::DateOf(calendar.DayOf(now));
}

bool ReminderDue(const review::ReviewCalendar& calendar, std::int64_t now, ReminderTime time,
                 const std::optional<review::LocalDate>& last_shown) {
  const std::int64_t today = calendar.DayOf(now);
  // Review days are numbered by the local date they begin on, as DayOfDate numbers dates, so the
  // stored date compares directly with today.
  if (last_shown && review::ReviewCalendar::DayOfDate(*last_shown) >= today) return false;
  return now >= ReminderMoment(calendar, today, time);
}

std::int64_t NextReminderMoment(const review::ReviewCalendar& calendar, std::int64_t now,
                                ReminderTime time) {
  const std::int64_t today = calendar.DayOf(now);
  const std::int64_t moment = ReminderMoment(calendar, today, time);
  // A moment equal to now counts as reached, so the next one is tomorrow's.
  return moment > now ? moment : ReminderMoment(calendar, today + 1, time);
}

std::vector<ArchiveDue> CountDueWords(const CArchiveStore& store,
                                      const review::ReviewCalendar& calendar, std::int64_t now) {
  std::vector<ArchiveDue> counted;
  for (const ArchiveEntry& entry : store.ListArchives()) {
    StudyArchive archive;
    // An archive that fails to open, or whose review fails to open, is skipped, so the result can
    // hold fewer entries than the list.
    if (!store.OpenArchive(archive, entry.index_path)) continue;
    review::ReviewSession session(store, review::ScheduleParameters(), calendar);
    if (!session.Open(archive)) continue;
    counted.push_back({entry.index_path, entry.name, session.DuePerDay(now).front()});
  }
  return counted;
}

std::optional<ArchiveDue> MostDue(const std::vector<ArchiveDue>& archives) {
  const ArchiveDue* most = nullptr;
  for (const ArchiveDue& archive : archives) {
    // The strict > keeps the first of equal counts, and zero counts never qualify, so an empty or
    // all-zero list gives nothing.
    if (archive.due > 0 && (most == nullptr || archive.due > most->due)) most = &archive;
  }
  if (most == nullptr) return std::nullopt;
  // The entry is copied out of the vector that most points into.
  return *most;
}

std::string ReminderLine(const ArchiveDue& archive) {
  // The literal's bytes are joined to the theme's GBK bytes unchanged, so the literal must be GBK
  // too for the line to be in one encoding.
  return "今天有 " + std::to_string(archive.due) + " 个单词待复习（" + archive.theme + "）";
}

}  // namespace vocabrix::reminder
