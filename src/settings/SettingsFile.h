// Where the settings file is and what a program without Qt reads from it.
//
// The file is $XDG_CONFIG_HOME/vocabrix/vocabrix.conf, as the XDG base directory rules say:
// XDG_CONFIG_HOME counts only as an absolute path; unset, empty or relative it is ~/.config
// (HOME, else the account's home folder). It is an INI file as Qt's QSettings writes it:
// sections "[group]" holding "name=value" lines; ';' starts a comment; a value may be quoted.
//
// One rule says when the file is damaged, for every reader: a NUL byte, bytes that are not UTF-8,
// a section line without its ']', or a line that is neither blank, a comment, a section nor
// "name=value" (the lines QSettings itself reports as a format error). A damaged or unreadable
// file gives every setting its default. Paths are file-system bytes. No Qt; any thread.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "app/StudyHome.h"
#include "settings/SettingsKeys.h"

namespace vocabrix::settings {

// "$XDG_CONFIG_HOME/vocabrix/vocabrix.conf"; empty when no home folder is known at all.
std::string SettingsFilePath(const UserEnvironment& environment = ProcessEnvironment());

// The INI text's entries by key ("group/name", as StoredKey names them); false when the text
// is damaged (see above). Entries before the damage are kept in `entries`.
bool ParseSettingsText(std::string_view text, std::map<std::string, std::string>& entries);

struct SettingsFile {
  enum class State { kMissing, kRead, kUnreadable, kDamaged };
  State state = State::kMissing;
  int error = 0;                               // errno for kUnreadable
  std::map<std::string, std::string> entries;  // empty unless kRead
};

// Reads the file at `path` (at most 1 MiB; a longer file counts as damaged).
SettingsFile ReadSettingsFile(const std::string& path);

// One line saying why the file's values are not used ("the settings file P is damaged; ..."),
// for standard error; empty when the file was read or is missing.
std::string SettingsFileNote(const std::string& path, const SettingsFile& file);

// The number a key holds as text: the default unless `text` is a whole decimal number within
// the key's range.
int IntFromText(std::string_view text, const IntKey& key);
// The key's number in `file`, or its default.
int IntSetting(const SettingsFile& file, const IntKey& key);

}  // namespace vocabrix::settings
