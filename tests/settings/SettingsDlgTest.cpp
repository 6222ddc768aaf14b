// The settings page driven as a learner drives it, with real keys and clicks on the offscreen
// platform: what it shows from the file, each kind of bad input refused with its message and
// nothing stored, 确定 storing every choice (and writing or removing the autostart entry) so
// that the page made again shows them, and 取消 storing nothing.
#include "settings/view/SettingsDlg.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "TestSupport.h"
#include "settings/Autostart.h"

namespace vocabrix::settings {
namespace {

class SettingsDlgTest : public ::testing::Test {
 protected:
  CSettingsDlg::Options PageOptions() const {
    return {.autostart_entry = entry_, .program = "/opt/my apps/vocabrix", .icon = "vocabrix"};
  }
  // Clicks a check box on its box, as a learner does.
  static void Click(QCheckBox& box) {
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(6, box.height() / 2));
  }
  // Replaces what a field holds by typing, as a learner does.
  static void Type(QLineEdit& field, const QString& text) {
    field.setFocus();
    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&field, Qt::Key_Backspace);
    bool ascii = true;
    for (const QChar c : text) ascii = ascii && c.unicode() < 0x80;
    if (ascii) {
      QTest::keyClicks(&field, text);
      return;
    }
    QInputMethodEvent typed;  // Chinese comes from the input method, committed at once
    typed.setCommitString(text);
    QApplication::sendEvent(&field, &typed);
  }

  test::TempDir dir_;
  std::string entry_ = dir_.File("config/autostart/example.App.desktop");
  ProgramSettings settings_{dir_.File("config/vocabrix/vocabrix.conf")};
};

TEST_F(SettingsDlgTest, BadInputIsRefusedWithAMessageAndNothingIsStored) {
  struct Case {
    const char* name;
    QString new_per_day, day_start, time;
    const char* message;  // the start of the message
  };
  const Case cases[] = {
      {"no new words", QStringLiteral("0"), QStringLiteral("4"), QStringLiteral("20:00"),
       "每天新词数应是 1 到 999 之间的整数"},
      {"too many", QStringLiteral("1000"), QStringLiteral("4"), QStringLiteral("20:00"),
       "每天新词数应是"},
      {"not a number", QStringLiteral("2O"), QStringLiteral("4"), QStringLiteral("20:00"),
       "每天新词数应是"},
      {"empty", QString(), QStringLiteral("4"), QStringLiteral("20:00"), "每天新词数应是"},
      {"hour 24", QStringLiteral("20"), QStringLiteral("24"), QStringLiteral("20:00"),
       "新的一天开始的钟点应是 0 到 23 之间的整数"},
      {"negative hour", QStringLiteral("20"), QStringLiteral("-1"), QStringLiteral("20:00"),
       "新的一天开始的钟点应是"},
      {"time without its zero", QStringLiteral("20"), QStringLiteral("4"), QStringLiteral("8:00"),
       "提醒时间应写成"},
      {"time 24:00", QStringLiteral("20"), QStringLiteral("4"), QStringLiteral("24:00"),
       "提醒时间应写成"},
      {"time in words", QStringLiteral("20"), QStringLiteral("4"), QStringLiteral("晚上八点"),
       "提醒时间应写成"},
  };
  for (const Case& c : cases) {
    test::MessageRecorder messages;
    CSettingsDlg page(nullptr, settings_, PageOptions());
    page.show();
    Click(page.autostart_box());  // would write the entry
    Type(page.new_per_day_box(), c.new_per_day);
    Type(page.day_start_box(), c.day_start);
    Type(page.reminder_time_box(), c.time);
    QTest::mouseClick(&page.ok_button(), Qt::LeftButton);
    ASSERT_EQ(messages.messages().size(), 1u) << c.name;
    EXPECT_EQ(messages.messages()[0].text.rfind(c.message, 0), 0u) << c.name;
    EXPECT_TRUE(page.isVisible()) << c.name;
    EXPECT_FALSE(AutostartEntryExists(entry_)) << c.name;
    EXPECT_FALSE(test::FileExists(settings_.path())) << c.name;
  }
}

TEST_F(SettingsDlgTest, OkStoresEveryChoiceAndTheNextPageShowsThem) {
  test::MessageRecorder messages;
  {
    CSettingsDlg page(nullptr, settings_, PageOptions());
    page.show();
    EXPECT_EQ(page.new_per_day_box().text(), QStringLiteral("20"));
    EXPECT_EQ(page.day_start_box().text(), QStringLiteral("4"));
    EXPECT_FALSE(page.reminder_box().isChecked());
    EXPECT_EQ(page.reminder_time_box().text(), QStringLiteral("20:00"));
    EXPECT_TRUE(page.website_box().isChecked());
    EXPECT_FALSE(page.autostart_box().isChecked());
    Type(page.new_per_day_box(), QStringLiteral(" 35"));
    Type(page.day_start_box(), QStringLiteral("0"));
    Click(page.reminder_box());
    Type(page.reminder_time_box(), QStringLiteral("07:05"));
    Click(page.website_box());
    page.autostart_box().setFocus();
    QTest::keyClick(&page.autostart_box(), Qt::Key_Space);
    QTest::keyClick(&page, Qt::Key_Return);  // 确定 is the default button
    EXPECT_FALSE(page.isVisible());
    EXPECT_EQ(page.result(), QDialog::Accepted);
  }
  EXPECT_TRUE(messages.messages().empty());
  const ProgramSettings again(settings_.path());
  EXPECT_EQ(again.Get(kNewPerDay), 35);
  EXPECT_EQ(again.Get(kDayStartHour), 0);
  EXPECT_TRUE(again.Get(kReminderEnabled));
  EXPECT_EQ(again.Get(kReminderTime), "07:05");
  EXPECT_FALSE(again.Get(kOpenWebsite));
  EXPECT_TRUE(again.Get(kAutostart));
  EXPECT_NE(test::ReadFileBytes(entry_).find("\nExec=\"/opt/my apps/vocabrix\"\n"),
            std::string::npos);

  // The page made again shows what is kept; 取消 keeps it as it is, turning 开机时启动 off with
  // 确定 removes the entry.
  {
    CSettingsDlg page(nullptr, settings_, PageOptions());
    page.show();
    EXPECT_EQ(page.new_per_day_box().text(), QStringLiteral("35"));
    EXPECT_EQ(page.day_start_box().text(), QStringLiteral("0"));
    EXPECT_TRUE(page.reminder_box().isChecked());
    EXPECT_EQ(page.reminder_time_box().text(), QStringLiteral("07:05"));
    EXPECT_FALSE(page.website_box().isChecked());
    EXPECT_TRUE(page.autostart_box().isChecked());
    Type(page.new_per_day_box(), QStringLiteral("50"));
    Click(page.autostart_box());
    QTest::mouseClick(&page.cancel_button(), Qt::LeftButton);
    EXPECT_EQ(page.result(), QDialog::Rejected);
  }
  EXPECT_EQ(ProgramSettings(settings_.path()).Get(kNewPerDay), 35);
  EXPECT_TRUE(AutostartEntryExists(entry_));
  {
    CSettingsDlg page(nullptr, settings_, PageOptions());
    page.show();
    Click(page.autostart_box());
    QTest::mouseClick(&page.ok_button(), Qt::LeftButton);
  }
  EXPECT_FALSE(AutostartEntryExists(entry_));
  EXPECT_FALSE(ProgramSettings(settings_.path()).Get(kAutostart));
}

TEST_F(SettingsDlgTest, AChoiceThatCannotBeStoredIsToldAndThePageStays) {
  // A file where the autostart folder would be: the entry cannot be written.
  std::filesystem::create_directories(dir_.File("config"));
  test::WriteFileBytes(dir_.File("config/autostart"), "");
  test::MessageRecorder messages;
  CSettingsDlg page(nullptr, settings_, PageOptions());
  page.show();
  Click(page.autostart_box());
  QTest::mouseClick(&page.ok_button(), Qt::LeftButton);
  ASSERT_EQ(messages.messages().size(), 1u);
  EXPECT_EQ(messages.messages()[0].text.rfind("无法写入开机时启动的设置文件", 0), 0u);
  EXPECT_TRUE(page.isVisible());
  EXPECT_FALSE(ProgramSettings(settings_.path()).Get(kAutostart));
}

}  // namespace
}  // namespace vocabrix::settings
