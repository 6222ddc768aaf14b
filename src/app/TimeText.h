// Times as text for the study archives (creation times, file names, lists).
#pragma once

#include <ctime>
#include <string>

namespace vocabrix {

// Kinds of FormatTimeText. Any other value gives the compact form "YYYYMMDDhhmmss".
enum TimeTextKind : int {
  kTimeDateTime = 0,    // "YYYY-MM-DD hh:mm:ss"
  kTimeHourMinute = 1,  // "hh:mm"
  kTimeClock = 2,       // "hh:mm:ss"
  kTimeDate = 3,        // "YYYY-MM-DD"
  kTimeCompact = 4,     // "YYYYMMDDhhmmss"
  kTimeNowMillis = 5,   // "hh:mm:ss.mmm" of the current local clock, not of `time`
};

// `time` (seconds since 1970) in the local time zone as text of the given kind. A time of 0 or
// less gives the empty text, whatever the kind.
std::string FormatTimeText(std::time_t time, int kind);

}  // namespace vocabrix
