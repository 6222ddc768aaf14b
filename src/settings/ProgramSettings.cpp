/*
 * Wraps a QSettings INI file under the same damage rule the Qt-free reader applies: the
 * constructor checks the file with ReadSettingsFile, then lets QSettings load it and ignores it if
 * QSettings also reports an error. While ignored_ is not kRead, Value returns an invalid QVariant,
 * so each Get gives its key's default. Sets that pass their key's check go through Store, which
 * syncs at once and, on success, puts the file back in use.
 */
#include "settings/ProgramSettings.h"

#include <cerrno>
#include <cstdio>

#include <QFile>
#include <QSettings>
#include <QVariant>

namespace vocabrix::settings {
namespace {

void Note(const std::string& line) {
  std::fprintf(stderr, "vocabrix: %s\n", line.c_str());
}

QString KeyText(std::string_view name) {
  return QString::fromStdString(StoredKey(name));
}

bool IsUtf8(const QByteArray& bytes) {
  // Malformed UTF-8 is replaced during decoding, so the round trip no longer equals the original
  // bytes.
  return QString::fromUtf8(bytes).toUtf8() == bytes;
}

}  // namespace

ProgramSettings::ProgramSettings(std::string path)
    : path_(path.empty() ? SettingsFilePath() : std::move(path)) {
  // The same rule as every reader's: what vocabrix-cli ignores, the program ignores too.
  const SettingsFile file = ReadSettingsFile(path_);
  if (file.state == SettingsFile::State::kDamaged ||
      file.state == SettingsFile::State::kUnreadable) {
    ignored_ = file.state;
    Note(SettingsFileNote(path_, file));
  }
  settings_ = std::make_unique<QSettings>(QFile::decodeName(QByteArray::fromStdString(path_)),
                                          QSettings::IniFormat);
  settings_->setAtomicSyncRequired(true);
  // QSettings reads the file lazily; it may find more to complain of than the rule above.
  settings_->contains(QStringLiteral("review/newPerDay"));
  // Checked only when the first rule accepted the file, so a file that is already ignored is noted
  // once, not twice.
  if (ignored_ == SettingsFile::State::kRead && settings_->status() != QSettings::NoError) {
    ignored_ = settings_->status() == QSettings::FormatError ? SettingsFile::State::kDamaged
                                                             : SettingsFile::State::kUnreadable;
    SettingsFile seen;
    seen.state = ignored_;
    seen.error = EACCES;
    Note(SettingsFileNote(path_, seen));
  }
}

ProgramSettings::~ProgramSettings() = default;

QVariant ProgramSettings::Value(std::string_view name) const {
  if (!file_in_use()) return {};
  return settings_->value(KeyText(name));
}

bool ProgramSettings::Store(std::string_view name, const QVariant& value) {
  // A damaged file's leftovers are not carried into the new one.
  if (ignored_ == SettingsFile::State::kDamaged) settings_->clear();
  settings_->setValue(KeyText(name), value);
  settings_->sync();
  // A format error is the old file's; only an access error is the write's.
  if (settings_->status() == QSettings::AccessError) {
    Note("the settings file " + path_ + " cannot be written; " + std::string(name) +
         " is not kept");
    return false;
  }
  // After a successful write the file holds only what QSettings wrote, so its values are used
  // again.
  ignored_ = SettingsFile::State::kRead;
  return true;
}

int ProgramSettings::Get(const IntKey& key) const {
  const QVariant value = Value(key.name);
  // The stored text goes through the same IntFromText as the Qt-free reader, so "12abc" or an
  // out-of-range number gives the fallback.
  return value.isValid() ? IntFromText(value.toString().toStdString(), key) : key.fallback;
}

bool ProgramSettings::Get(const BoolKey& key) const {
  const QString text = Value(key.name).toString();
  // Only these exact texts count; anything else, including an ignored file's empty text, gives the
  // fallback.
  if (text == QStringLiteral("true")) return true;
  if (text == QStringLiteral("false")) return false;
  return key.fallback;
}

std::string ProgramSettings::Get(const TextKey& key) const {
  const QVariant value = Value(key.name);
  if (!value.isValid()) return std::string(key.fallback);
  const std::string text = value.toString().toStdString();
  return key.valid == nullptr || key.valid(text) ? text : std::string(key.fallback);
}

std::string ProgramSettings::Get(const PathKey& key) const {
  const QVariant value = Value(key.name);
  // A path that is not UTF-8 is kept as its bytes (@ByteArray), any other as text.
  if (value.typeId() == QMetaType::QByteArray) return value.toByteArray().toStdString();
  return value.toString().toStdString();
}

QSize ProgramSettings::Get(const SizeKey& key) const {
  const QVariant value = Value(key.name);
  // Another type becomes an invalid QSize (-1 by -1), which Allows rejects whenever the minimums
  // are not negative.
  const QSize size = value.typeId() == QMetaType::QSize ? value.toSize() : QSize();
  return key.Allows(size.width(), size.height()) ? size : QSize(key.width, key.height);
}

std::optional<QPoint> ProgramSettings::Get(const PointKey& key) const {
  const QVariant value = Value(key.name);
  if (value.typeId() != QMetaType::QPoint) return std::nullopt;
  return value.toPoint();
}

bool ProgramSettings::Set(const IntKey& key, int value) {
  // Allows is checked first and && stops there, so an out-of-range value never reaches Store.
  return key.Allows(value) && Store(key.name, value);
}

bool ProgramSettings::Set(const BoolKey& key, bool value) {
  return Store(key.name, value);
}

bool ProgramSettings::Set(const TextKey& key, std::string_view value) {
  if (key.valid != nullptr && !key.valid(value)) return false;
  return Store(key.name, QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
}

bool ProgramSettings::Set(const PathKey& key, const std::string& bytes) {
  const QByteArray path = QByteArray::fromStdString(bytes);
  // Valid UTF-8 is stored as readable text, other bytes as a QByteArray, which Get(PathKey)
  // recognises by its type and returns unchanged.
  return Store(key.name, IsUtf8(path) ? QVariant(QString::fromUtf8(path)) : QVariant(path));
}

bool ProgramSettings::Set(const SizeKey& key, QSize value) {
  return key.Allows(value.width(), value.height()) && Store(key.name, value);
}

bool ProgramSettings::Set(const PointKey& key, QPoint value) {
  return Store(key.name, value);
}

}  // namespace vocabrix::settings
