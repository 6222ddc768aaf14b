/*
 * Holds the validators that TextKey values point to, and StoredKey, which maps a key name to the
 * form QSettings reads back. Dates and clock times are checked at fixed positions, and Digits
 * returns -1 for any non-digit so that the range checks reject it.
 */
#include "settings/SettingsKeys.h"

#include <cctype>
#include <string>

namespace vocabrix::settings {
namespace {

// The number the `count` digits at `text[from]` spell; -1 when any is not a digit.
int Digits(std::string_view text, std::size_t from, std::size_t count) {
  int value = 0;
  for (std::size_t i = from; i < from + count; ++i) {
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

bool IsLeapYear(int year) {
  // 1900 is not a leap year; 2000 is.
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

}  // namespace

bool IsClockTime(std::string_view text) {
  if (text.size() != 5 || text[2] != ':') return false;
  const int hour = Digits(text, 0, 2);
  const int minute = Digits(text, 3, 2);
  return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59;
}

bool IsDateOrEmpty(std::string_view text) {
  if (text.empty()) return true;
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  const int year = Digits(text, 0, 4);
  const int month = Digits(text, 5, 2);
  const int day = Digits(text, 8, 2);
  if (year < 1 || month < 1 || month > 12 || day < 1) return false;
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // For example 2024-02-29 passes with 29 days, while 2023-02-29 fails with 28.
  const int days = kDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
  return day <= days;
}

bool IsViewName(std::string_view text) {
  return text == kLibraryView || text == kStudyView;
}

std::string StoredKey(std::string_view name) {
  std::string key(name);
  const std::size_t slash = key.find('/');
  // A slash at position 7 follows a seven-letter group, so only "general/..." in some case is
  // renamed, e.g. "GENERAL/x" to "General/x".
  if (slash == 7) {
    std::string group = key.substr(0, slash);
    for (char& c : group) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (group == "general") key.replace(0, slash, "General");
  }
  return key;
}

}  // namespace vocabrix::settings
