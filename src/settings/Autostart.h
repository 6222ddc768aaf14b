// The autostart entry that starts the program when the learner logs in: a desktop entry
// "$XDG_CONFIG_HOME/autostart/<app id>.desktop" (freedesktop's Desktop Application Autostart
// rules), whose Exec line runs the program at `program` (quoted and escaped as the Desktop Entry
// rules ask, so any path works). Written atomically (a new file renamed over the old one), the
// autostart folder made when missing; removing an entry that is not there succeeds. Errors come
// back as errno. Any thread.
#pragma once

#include <string>

#include "app/StudyHome.h"

namespace vocabrix::settings {

// The entry's path; empty when no home folder is known.
std::string AutostartEntryPath(const std::string& app_id,
                               const UserEnvironment& environment = ProcessEnvironment());
// The Exec value that runs `program` (file-system bytes): the path in double quotes, with the
// characters the rules reserve escaped.
std::string ExecValue(const std::string& program);
// The entry's UTF-8 text.
std::string AutostartEntryText(const std::string& program, const std::string& icon);

bool AutostartEntryExists(const std::string& entry_path);
// 0 or errno.
int WriteAutostartEntry(const std::string& entry_path, const std::string& program,
                        const std::string& icon);
int RemoveAutostartEntry(const std::string& entry_path);

}  // namespace vocabrix::settings
