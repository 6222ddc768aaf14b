// The texts Qt draws itself in the program's windows (the buttons of message boxes and button
// boxes, the edit menu of text boxes) in Simplified Chinese, as every other text the learner
// reads.
//
// A CChineseTexts installs, for its lifetime, Qt's own zh_CN translation (qtbase_zh_CN.qm in Qt's
// translations folder: Debian's qt6-translations-l10n) over a small table of our own holding the
// texts the program's dialogs show, worded as Qt's translation words them. So the learner reads
// 是(Y) / 否(N) and 确定 / 取消 whether or not the translations are installed, and Qt's
// translation, where it is, answers for everything else. Create it after the application
// object, on the user-interface thread.
#pragma once

#include <memory>

#include <QLibraryInfo>
#include <QString>

class QTranslator;

namespace vocabrix {

class CChineseTexts {
 public:
  explicit CChineseTexts(
      const QString& qt_translations_dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  ~CChineseTexts();
  CChineseTexts(const CChineseTexts&) = delete;
  CChineseTexts& operator=(const CChineseTexts&) = delete;

  // Whether Qt's translation was found and installed.
  bool qt_translation_loaded() const { return qt_ != nullptr; }

 private:
  std::unique_ptr<QTranslator> own_;
  std::unique_ptr<QTranslator> qt_;
};

}  // namespace vocabrix
