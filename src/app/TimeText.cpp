/*
 * Turns a time into local-time text: the milliseconds kind reads the current clock, and every
 * other kind picks a strftime pattern and formats the given time.
 */
#include "app/TimeText.h"

#include <sys/time.h>

#include <cstdio>

namespace vocabrix {

std::string FormatTimeText(std::time_t time, int kind) {
  // This check comes before the kind, so kTimeNowMillis also gives the empty text for a time of 0
  // or less, although it then ignores `time`.
  if (time <= 0) return {};
  char text[64];
  if (kind == kTimeNowMillis) {
    timeval now{};
    gettimeofday(&now, nullptr);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", local.tm_hour, local.tm_min,
                  local.tm_sec, static_cast<int>(now.tv_usec / 1000));
    return text;
  }
  const char* format;
  switch (kind) {
    case kTimeDateTime:
      format = "%Y-%m-%d %H:%M:%S";
      break;
    case kTimeHourMinute:
      format = "%H:%M";
      break;
    case kTimeClock:
      format = "%H:%M:%S";
      break;
    case kTimeDate:
      format = "%Y-%m-%d";
      break;
    default:
      format = "%Y%m%d%H%M%S";
      break;
  }
  std::tm local{};
  if (!localtime_r(&time, &local)) return {};
  // strftime returns 0 when the text does not fit the 64 bytes, and that gives the empty text.
  std::size_t n = std::strftime(text, sizeof text, format, &local);
  return std::string(text, n);
}

}  // namespace vocabrix
