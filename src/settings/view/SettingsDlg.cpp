/*
 * Builds the settings dialog from the stored values and, on 确定, validates and saves them. The
 * constructor fills each field from ProgramSettings and the autostart box from whether the entry
 * file exists; accept closes only when Apply returns true. Apply checks the three typed fields in
 * order, stopping at the first bad one through Refuse, then changes the autostart entry if the box
 * differs from the file, then stores the settings in a chain of Set calls.
 */
#include "settings/view/SettingsDlg.h"

#include <cstring>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/desktop/MessageBox.h"
#include "platform/raster/GbkQt.h"
#include "settings/Autostart.h"

namespace vocabrix::settings {

std::optional<int> TypedNumber(const QString& text, const IntKey& key) {
  const QString trimmed = text.trimmed();
  for (const QChar c : trimmed) {
    // Checking each character first rejects signs that toInt would accept, such as "+5" or "-3",
    // and inner spaces; an empty field passes this loop and fails toInt.
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
  }
  bool ok = false;
  const int value = trimmed.toInt(&ok);
  if (!ok || !key.Allows(value)) return std::nullopt;
  return value;
}

CSettingsDlg::CSettingsDlg(QWidget* owner, ProgramSettings& settings, Options options)
    : QDialog(owner), settings_(settings), options_(std::move(options)) {
  setWindowTitle(QStringLiteral("设置"));
  new_per_day_ = new QLineEdit(QString::number(settings_.Get(kNewPerDay)));
  day_start_ = new QLineEdit(QString::number(settings_.Get(kDayStartHour)));
  reminder_ = new QCheckBox(QStringLiteral("每日提醒"));
  reminder_->setChecked(settings_.Get(kReminderEnabled));
  reminder_time_ = new QLineEdit(QString::fromStdString(settings_.Get(kReminderTime)));
  reminder_time_->setPlaceholderText(QStringLiteral("20:00"));
  website_ = new QCheckBox(QStringLiteral("启动后打开网站"));
  website_->setChecked(settings_.Get(kOpenWebsite));
  autostart_ = new QCheckBox(QStringLiteral("开机时启动"));
  autostart_->setChecked(AutostartEntryExists(options_.autostart_entry));
  // Eight characters keep any typed number far below int's range.
  for (QLineEdit* field : {new_per_day_, day_start_, reminder_time_}) field->setMaxLength(8);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("每天新词数（1～999）："), new_per_day_);
  form->addRow(QStringLiteral("每天几点开始新的一天（0～23）："), day_start_);
  form->addRow(reminder_);
  form->addRow(QStringLiteral("提醒时间（时:分）："), reminder_time_);
  form->addRow(website_);
  form->addRow(autostart_);

  auto* buttons = new QDialogButtonBox;
  ok_ = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
  cancel_ = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
  ok_->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &CSettingsDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CSettingsDlg::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  // Fixed to the layout's preferred size, so the dialog cannot be resized.
  setFixedSize(sizeHint());
}

bool CSettingsDlg::Refuse(const QString& message, QWidget* field) {
  ShowMessageBox(QStringToGbk(message), "设置", MB_OK | MB_ICONINFORMATION);
  if (field != nullptr) {
    field->setFocus();
    // Selecting the whole text lets the learner retype the refused value at once.
    if (auto* line = qobject_cast<QLineEdit*>(field)) line->selectAll();
  }
  return false;
}

bool CSettingsDlg::Apply() {
  const std::optional<int> new_per_day = TypedNumber(new_per_day_->text(), kNewPerDay);
  if (!new_per_day) {
    return Refuse(QStringLiteral("每天新词数应是 %1 到 %2 之间的整数。")
                      .arg(kNewPerDay.lowest)
                      .arg(kNewPerDay.highest),
                  new_per_day_);
  }
  const std::optional<int> day_start = TypedNumber(day_start_->text(), kDayStartHour);
  if (!day_start) {
    return Refuse(QStringLiteral("新的一天开始的钟点应是 0 到 23 之间的整数。"), day_start_);
  }
  // The time is trimmed before the check and stored trimmed, so " 20:00 " is kept as 20:00.
  const std::string time = reminder_time_->text().trimmed().toStdString();
  if (!kReminderTime.valid(time)) {
    return Refuse(QStringLiteral("提醒时间应写成“时:分”（24小时制），如 20:00。"), reminder_time_);
  }

  const bool autostart = autostart_->isChecked();
  // Comparing with the file as it is now, not as it was when the dialog opened, avoids writing or
  // removing the entry when nothing needs to change.
  if (autostart != AutostartEntryExists(options_.autostart_entry)) {
    const int error =
        autostart ? WriteAutostartEntry(options_.autostart_entry, options_.program, options_.icon)
                  : RemoveAutostartEntry(options_.autostart_entry);
    if (error != 0) {
      return Refuse(QStringLiteral("无法%1开机时启动的设置文件 %2：%3")
                        .arg(autostart ? QStringLiteral("写入") : QStringLiteral("删除"))
                        .arg(QString::fromStdString(options_.autostart_entry))
                        .arg(QString::fromLocal8Bit(std::strerror(error))),
                    autostart_);
    }
  }
  // && stops at the first failed Set, so the settings after it keep their old values; kAutostart
  // is recorded only after the entry itself was changed.
  const bool stored =
      settings_.Set(kNewPerDay, *new_per_day) && settings_.Set(kDayStartHour, *day_start) &&
      settings_.Set(kReminderEnabled, reminder_->isChecked()) &&
      settings_.Set(kReminderTime, time) && settings_.Set(kOpenWebsite, website_->isChecked()) &&
      settings_.Set(kAutostart, autostart);
  if (!stored) {
    return Refuse(QStringLiteral("无法保存设置：设置文件 %1 无法写入。")
                      .arg(QString::fromStdString(settings_.path())),
                  nullptr);
  }
  return true;
}

void CSettingsDlg::accept() {
  // Without a true Apply the dialog stays open with the fields as typed.
  if (Apply()) QDialog::accept();
}

}  // namespace vocabrix::settings
