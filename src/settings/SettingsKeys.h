// Every setting the program keeps, in one place: its key in the settings file, its default and
// the values it may take. A value that is missing, not of its kind or outside its range reads as
// the default, wherever it is read (the program through ProgramSettings, vocabrix-cli through
// SettingsFile.h). The keys are grouped as Qt's QSettings writes an INI file: "group/name".
// Plain constants; no Qt.
#pragma once

#include <string_view>

#include "review/Calendar.h"
#include "review/ScheduleParameters.h"

namespace vocabrix::settings {

struct IntKey {
  std::string_view name;
  int fallback;
  int lowest;
  int highest;
  bool Allows(int value) const { return value >= lowest && value <= highest; }
};

struct BoolKey {
  std::string_view name;
  bool fallback;
};

// A text; `valid` says which texts it may hold (null: any).
struct TextKey {
  std::string_view name;
  std::string_view fallback;
  bool (*valid)(std::string_view text);
};

// A file-system path, kept as its bytes; empty by default.
struct PathKey {
  std::string_view name;
};

// A window's size in pixels, each side within its bounds.
struct SizeKey {
  std::string_view name;
  int width;
  int height;
  int min_width;
  int min_height;
  int max_width;
  int max_height;
  bool Allows(int w, int h) const {
    return w >= min_width && w <= max_width && h >= min_height && h <= max_height;
  }
};

// A window's top-left corner on the desktop; none by default (the window is centred).
struct PointKey {
  std::string_view name;
};

// "HH:mm", 00:00 to 23:59.
bool IsClockTime(std::string_view text);
// "yyyy-MM-dd", a date of the calendar, or empty.
bool IsDateOrEmpty(std::string_view text);
// "library" or "study": the two views of the main window.
bool IsViewName(std::string_view text);

inline constexpr std::string_view kLibraryView = "library";
inline constexpr std::string_view kStudyView = "study";

// The review: the daily number of new words and the local hour a review day begins.
inline constexpr IntKey kNewPerDay{"review/newPerDay", review::kDefaultNewPerDay,
                                   review::kFewestNewPerDay, review::kMostNewPerDay};
inline constexpr IntKey kDayStartHour{"review/dayStartHour", review::kDefaultDayStartHour, 0, 23};
inline constexpr SizeKey kReviewWindowSize{"review/windowSize", 720, 560, 320, 240, 10000, 10000};
// The daily reminder: whether it is on, its time, and the local date it was last shown.
inline constexpr BoolKey kReminderEnabled{"reminder/enabled", false};
inline constexpr TextKey kReminderTime{"reminder/time", "20:00", &IsClockTime};
inline constexpr TextKey kReminderLastShown{"reminder/lastShown", "", &IsDateOrEmpty};
// "启动后打开网站" and "开机时启动".
inline constexpr BoolKey kOpenWebsite{"general/openWebsite", true};
inline constexpr BoolKey kAutostart{"general/autostart", false};
// What the program shows again at its next start.
inline constexpr TextKey kLastView{"window/lastView", kLibraryView, &IsViewName};
inline constexpr PointKey kWindowPosition{"window/position"};
inline constexpr PathKey kLastArchive{"study/lastArchive"};
inline constexpr PathKey kLastExportFolder{"export/lastFolder"};
// The look-up popup (kept for it; nothing reads it yet).
inline constexpr BoolKey kLookupEnabled{"lookup/enabled", false};

// The key as QSettings stores and reads it back. QSettings writes a group named "general" (in
// any case) as the section [%General] and reads that section back as the group "General"; a key
// of that group is used under "General/", so that what is written is what is read.
std::string StoredKey(std::string_view name);

}  // namespace vocabrix::settings
