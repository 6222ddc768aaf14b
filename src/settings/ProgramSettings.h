// The program's settings, kept in the settings file (SettingsFile.h) through Qt's QSettings in
// its INI format, by the keys of SettingsKeys.h.
//
// Contract. The file is read when the object is made. A damaged or unreadable file (garbage, no
// read permission, a folder in its place) gives every setting its default and one line on
// standard error saying so; nothing fails. A value that is missing, not of its kind or outside
// its key's range reads as the key's default. Each Set writes the whole file at once and
// atomically (QSettings writes a new file and renames it over the old, taking the file's lock
// file "vocabrix.conf.lock" against other processes), and returns false, with a line on standard
// error, when it could not: the file then stays as it was. A file that was damaged is replaced at
// the first Set by one holding only what was set since; an unreadable one is never replaced. A
// Set of a value outside its key's range stores nothing and returns false. Several objects may
// use one file, in one process or in several; each reads what the others wrote when it is made.
// One thread at a time.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <QPoint>
#include <QSize>

#include "settings/SettingsFile.h"
#include "settings/SettingsKeys.h"

class QSettings;
class QVariant;

namespace vocabrix::settings {

class ProgramSettings {
 public:
  // The settings in the file at `path`; empty: SettingsFilePath(), the learner's own.
  explicit ProgramSettings(std::string path = {});
  ~ProgramSettings();
  ProgramSettings(const ProgramSettings&) = delete;
  ProgramSettings& operator=(const ProgramSettings&) = delete;

  const std::string& path() const { return path_; }
  // Whether the file's values are in use: false while a damaged or unreadable file is ignored.
  bool file_in_use() const { return ignored_ == SettingsFile::State::kRead; }

  int Get(const IntKey& key) const;
  bool Get(const BoolKey& key) const;
  std::string Get(const TextKey& key) const;
  std::string Get(const PathKey& key) const;
  QSize Get(const SizeKey& key) const;
  std::optional<QPoint> Get(const PointKey& key) const;

  bool Set(const IntKey& key, int value);
  bool Set(const BoolKey& key, bool value);
  bool Set(const TextKey& key, std::string_view value);
  bool Set(const PathKey& key, const std::string& bytes);
  bool Set(const SizeKey& key, QSize value);
  bool Set(const PointKey& key, QPoint value);

 private:
  // The stored value of `name`, or an invalid QVariant while the file is ignored or lacks it.
  QVariant Value(std::string_view name) const;
  bool Store(std::string_view name, const QVariant& value);

  std::string path_;
  std::unique_ptr<QSettings> settings_;
  // kRead while the file's values are used (a missing file too); kDamaged or kUnreadable while
  // they are ignored.
  SettingsFile::State ignored_ = SettingsFile::State::kRead;
};

}  // namespace vocabrix::settings
