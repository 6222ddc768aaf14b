/*
 * Builds and manages the login autostart desktop entry. AutostartEntryPath places it under the
 * user's config folder, AutostartEntryText wraps ExecValue's escaped command in the entry's lines,
 * and WriteAutostartEntry saves that text through QSaveFile after making the folder, while
 * RemoveAutostartEntry unlinks it. Failures come back as errno values, with a fixed code when
 * errno was left at zero.
 */
#include "settings/Autostart.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace vocabrix::settings {

std::string AutostartEntryPath(const std::string& app_id, const UserEnvironment& environment) {
  const std::string config = UserConfigDir(environment);
  // An unknown config folder gives an empty path rather than a relative "autostart/..." one.
  return config.empty() ? config : config + "autostart/" + app_id + ".desktop";
}

std::string ExecValue(const std::string& program) {
  // Inside the quotes '"', '`', '$' and '\' take a backslash; then the value's own escapes
  // double every backslash, and a field code's '%' is doubled.
  std::string quoted = "\"";
  for (char c : program) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
  }
  // For example /opt/a$b is "/opt/a\$b" after the first pass and "/opt/a\\$b" after the second,
  // and /x%y becomes "/x%%y".
  quoted += '"';
  std::string value;
  for (char c : quoted) {
    if (c == '\\') {
      value += "\\\\";
    } else if (c == '%') {
      value += "%%";
    } else if (c == '\n') {
      value += "\\n";
    } else if (c == '\t') {
      value += "\\t";
    } else if (c == '\r') {
      value += "\\r";
    } else {
      value += c;
    }
  }
  return value;
}

std::string AutostartEntryText(const std::string& program, const std::string& icon) {
  return QStringLiteral(
             "[Desktop Entry]\n"
             "Type=Application\n"
             "Name=Vocabrix\n"
             "Name[zh_CN]=Vocabrix英语\n"
             "Comment=Start Vocabrix at login\n"
             "Comment[zh_CN]=开机时启动Vocabrix英语\n")
             .toStdString() +
         "Exec=" + ExecValue(program) + "\nIcon=" + icon +
         "\nTerminal=false\nX-GNOME-Autostart-enabled=true\n";
}

bool AutostartEntryExists(const std::string& entry_path) {
  struct stat info {};
  // lstat rather than stat, so a dangling symbolic link in the entry's place still counts as
  // present.
  return ::lstat(entry_path.c_str(), &info) == 0;
}

int WriteAutostartEntry(const std::string& entry_path, const std::string& program,
                        const std::string& icon) {
  const QString path = QFile::decodeName(QByteArray::fromStdString(entry_path));
  const QString folder = path.left(path.lastIndexOf(QLatin1Char('/')));
  // errno is cleared first so that a mkpath failure that sets no errno reports ENOTDIR instead of
  // a leftover code.
  errno = 0;
  if (!QDir().mkpath(folder)) return errno != 0 ? errno : ENOTDIR;
  QSaveFile file(path);
  const std::string text = AutostartEntryText(program, icon);
  errno = 0;
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(text.data(), static_cast<qint64>(text.size())) !=
          static_cast<qint64>(text.size()) ||
      !file.commit()) {
    const int error = errno;
    // cancelWriting drops the unfinished new file, so any old entry is left in place.
    file.cancelWriting();
    return error != 0 ? error : EIO;
  }
  return 0;
}

int RemoveAutostartEntry(const std::string& entry_path) {
  // A missing entry counts as removed, so removing twice succeeds.
  if (::unlink(entry_path.c_str()) == 0 || errno == ENOENT) return 0;
  return errno;
}

}  // namespace vocabrix::settings
