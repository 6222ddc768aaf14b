/*
 * Reads the settings file without Qt and decides, by one rule, whether its values can be used.
 * ReadSettingsFile reads a regular file up to just past kLongestFile, maps failures to kMissing or
 * kUnreadable, and hands complete text to ParseSettingsText, which splits lines, tracks the
 * current section's group and stores each unquoted value under "group/name". SettingsFileNote
 * turns a state into the line for standard error, and IntFromText and IntSetting give a key's
 * number or its fallback.
 */
#include "settings/SettingsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "platform/text/Utf8.h"

namespace vocabrix::settings {
namespace {

// Reading stops once the text exceeds this, and the file then counts as damaged because read_whole
// stays false.
constexpr std::size_t kLongestFile = 1 << 20;

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  // For example " \ta b\t" gives "a b"; an all-blank line gives an empty view.
  return text.substr(first, last - first + 1);
}

// A value as QSettings reads it: up to a ';' outside quotes, trimmed, quotes taken away and
// backslash escapes undone.
std::string ValueText(std::string_view raw) {
  std::string value;
  bool quoted = false;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == '"') {
      quoted = !quoted;
    } else if (c == ';' && !quoted) {
      // For example "a;b" ; note gives a;b: the quoted ';' is kept and the unquoted one ends the
      // value.
      break;
    } else if (c == '\\' && i + 1 < raw.size()) {
      // A backslash takes the next character literally, so \" keeps a quote without toggling
      // quoting; a trailing backslash is kept as is.
      value += raw[++i];
    } else {
      value += c;
    }
  }
  return std::string(Trimmed(value));
}

// The group a section line names, as QSettings reads it back: [General] is no group, [%General]
// is "General".
std::string GroupOf(std::string_view section) {
  std::string group(Trimmed(section));
  std::string lower = group;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Compared in lower case, so [GENERAL] and [General] both give no group.
  if (lower == "general") return {};
  if (lower == "%general") return "General";
  return group;
}

bool IsUtf8(std::string_view text) {
  bool stray = false;
  ForEachUtf8(
      text, [](char32_t, std::string_view) {}, [&stray](unsigned char) { stray = true; });
  return !stray;
}

}  // namespace

std::string SettingsFilePath(const UserEnvironment& environment) {
  const std::string config = UserConfigDir(environment);
  return config.empty() ? config : config + "vocabrix/vocabrix.conf";
}

bool ParseSettingsText(std::string_view text, std::map<std::string, std::string>& entries) {
  if (text.find('\0') != std::string_view::npos || !IsUtf8(text)) return false;
  // A UTF-8 byte order mark is dropped so it does not become part of the first key.
  if (text.starts_with("\xef\xbb\xbf")) text.remove_prefix(3);
  std::string group;
  while (!text.empty()) {
    // Splitting at either \r or \n makes a \r\n pair leave an empty line between them, which the
    // blank-line check skips.
    const std::size_t end = text.find_first_of("\r\n");
    const std::string_view line = Trimmed(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      const std::size_t close = line.find(']');
      if (close == std::string_view::npos) return false;
      group = GroupOf(line.substr(1, close - 1));
      continue;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return false;
    const std::string name(Trimmed(line.substr(0, equals)));
    // A later line for the same key overwrites the earlier value.
    entries[group.empty() ? name : group + "/" + name] = ValueText(line.substr(equals + 1));
  }
  return true;
}

SettingsFile ReadSettingsFile(const std::string& path) {
  SettingsFile file;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    file.error = errno;
    file.state = errno == ENOENT ? SettingsFile::State::kMissing : SettingsFile::State::kUnreadable;
    return file;
  }
  struct stat info {};
  std::string text;
  bool read_whole = false;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    // With info zero-initialised, a failed fstat reports EINVAL because S_ISDIR is then false.
    file.error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
  } else {
    char buffer[8192];
    for (;;) {
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      // An interrupted read is retried rather than treated as an error.
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        file.error = errno;
        break;
      }
      if (got == 0) {
        read_whole = true;
        break;
      }
      text.append(buffer, static_cast<std::size_t>(got));
      if (text.size() > kLongestFile) break;
    }
  }
  ::close(fd);
  if (file.error != 0) {
    file.state = SettingsFile::State::kUnreadable;
    return file;
  }
  std::map<std::string, std::string> entries;
  if (!read_whole || !ParseSettingsText(text, entries)) {
    file.state = SettingsFile::State::kDamaged;
    return file;
  }
  file.state = SettingsFile::State::kRead;
  file.entries = std::move(entries);
  return file;
}

std::string SettingsFileNote(const std::string& path, const SettingsFile& file) {
  switch (file.state) {
    case SettingsFile::State::kMissing:
    case SettingsFile::State::kRead:
      return {};
    case SettingsFile::State::kUnreadable:
      return "the settings file " + path + " cannot be read (" + std::strerror(file.error) +
             "); the settings are the defaults";
    case SettingsFile::State::kDamaged:
      return "the settings file " + path + " is damaged; the settings are the defaults";
  }
  return {};
}

int IntFromText(std::string_view text, const IntKey& key) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // from_chars takes no '+' or spaces, and stop != end rejects trailing text: "7" gives 7, while "
  // 7", "7x" or an overflowing number give the fallback.
  if (text.empty() || error != std::errc() || stop != end || !key.Allows(value)) {
    return key.fallback;
  }
  return value;
}

int IntSetting(const SettingsFile& file, const IntKey& key) {
  const auto found = file.entries.find(StoredKey(key.name));
  return found == file.entries.end() ? key.fallback : IntFromText(found->second, key);
}

}  // namespace vocabrix::settings
