// CSettingsDlg: the settings page "设置", a modal dialog opened from the notification-area menu
// (and the same menu on the caption band). It shows the learner's choices as they are kept:
// 每天新词数 (1 to 999), 每天几点开始新的一天 (0 to 23), 每日提醒 and its 提醒时间 (HH:mm),
// 启动后打开网站 and 开机时启动 (whether the autostart entry is there).
//
// Contract. 确定 checks every field first: a number outside its range or a time that is not
// HH:mm is refused with a Chinese message naming the field, which gets the focus; nothing is
// stored then. Otherwise it writes or removes the autostart entry when that choice changed, then
// stores each setting, and ends the dialog; a failure of either is told in Chinese and the dialog
// stays open with the choices as typed. 取消 and Escape store nothing. The settings object must
// outlive the dialog. User-interface thread only.
#pragma once

#include <string>

#include <QDialog>

#include "settings/ProgramSettings.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace vocabrix::settings {

class CSettingsDlg : public QDialog {
 public:
  struct Options {
    std::string autostart_entry;  // the autostart entry's path (Autostart.h)
    std::string program;          // the program the entry starts
    std::string icon;             // the entry's icon name
  };

  CSettingsDlg(QWidget* owner, ProgramSettings& settings, Options options);

  // What 确定 does: true once everything is stored.
  bool Apply();

  QLineEdit& new_per_day_box() const { return *new_per_day_; }
  QLineEdit& day_start_box() const { return *day_start_; }
  QCheckBox& reminder_box() const { return *reminder_; }
  QLineEdit& reminder_time_box() const { return *reminder_time_; }
  QCheckBox& website_box() const { return *website_; }
  QCheckBox& autostart_box() const { return *autostart_; }
  QPushButton& ok_button() const { return *ok_; }
  QPushButton& cancel_button() const { return *cancel_; }

  void accept() override;

 private:
  // Tells `message` and puts the focus on `field`; false, for Apply.
  bool Refuse(const QString& message, QWidget* field);

  ProgramSettings& settings_;
  Options options_;
  QLineEdit* new_per_day_ = nullptr;
  QLineEdit* day_start_ = nullptr;
  QCheckBox* reminder_ = nullptr;
  QLineEdit* reminder_time_ = nullptr;
  QCheckBox* website_ = nullptr;
  QCheckBox* autostart_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

// An integer typed into a field ("25", " 7 "): nullopt unless it is a whole decimal number
// within `key`'s range.
std::optional<int> TypedNumber(const QString& text, const IntKey& key);

}  // namespace vocabrix::settings
