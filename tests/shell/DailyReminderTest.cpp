// The daily reminder on a desktop bus of the tests' own: a stand-in notification service
// (notification_server.py) records the Notify calls and emits ActionInvoked as a click on the
// notification's action does. The archives are real files with real review logs, the count runs
// on the reminder's worker thread, and the last test takes the action through the program's own
// window into the review window of the archive named. The clock is the test's; TZ=UTC.
#include "shell/DailyReminder.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "DueArchiveFixture.h"
#include "app/VoicePlayer.h"
#include "platform/raster/GbkQt.h"
#include "resources/Menus.h"
#include "review/ReviewSession.h"
#include "review/view/ReviewDlg.h"
#include "settings/ProgramSettings.h"
#include "shell/MainDlg.h"
#include "shell/ProgramWindow.h"
#include "shell/TrayArea.h"
#include "shell/TrayIcon.h"
#include "study/view/StudyDlg.h"

namespace vocabrix {
namespace {

constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 24 * kHour;
// 2023-11-14 22:13:20 UTC, after the day's 20:00; the next reminder is 2023-11-15 20:00 UTC.
constexpr std::int64_t kNow = test::kNow;
constexpr std::int64_t kTomorrowAtEight = 1700078400;
constexpr int kPatienceMs = 20000;

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kControl = QStringLiteral("org.vocabrix.test.NotificationServer");

// The stand-in notification service, running while it lives.
class NotificationServer {
 public:
  NotificationServer() {
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral(VOCABRIX_TESTS_SHELL_DIR "/notification_server.py")});
    const bool ready = process_.waitForStarted(kPatienceMs) &&
                       QTest::qWaitFor([this] { return process_.canReadLine(); }, kPatienceMs) &&
                       process_.readLine().trimmed() == "ready";
    EXPECT_TRUE(ready) << "the stand-in notification service did not start";
  }
  ~NotificationServer() {
    process_.terminate();
    process_.waitForFinished(kPatienceMs);
  }

  // The Notify calls recorded, oldest first.
  QJsonArray Calls() const {
    const QDBusMessage reply = QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(kService, kPath, kControl, QStringLiteral("Calls")));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
    return QJsonDocument::fromJson(reply.arguments().front().toString().toUtf8()).array();
  }
  // A click on the action `key` of notification `id`.
  void Invoke(uint id, const QString& key) const {
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kControl, QStringLiteral("Invoke"));
    call << id << key;
    QDBusConnection::sessionBus().call(call);
  }

 private:
  QProcess process_;
};

struct Opened {
  std::string index_path;
  std::string theme;
};

class DailyReminderTest : public test::DueArchiveFixture {
 protected:
  // Two archives, 托福练习 with three words due and 雅思 with one.
  void MakeTwoArchives() {
    ielts_ = Make("雅思");
    toefl_ = Make("托福练习");
    Rate(ielts_, 1, 1);
    Rate(toefl_, 1, 3);
  }
  ReminderOptions Options() {
    ReminderOptions options;
    options.enabled = true;
    options.study_home = dir_.path() + "/";
    options.clock = [this] { return now_; };
    options.store_last_shown = [this](const review::LocalDate& date) {
      stored_.push_back(reminder::LocalDateText(date));
    };
    options.open_review = [this](const std::string& index_path, const std::string& theme) {
      opened_.push_back({index_path, theme});
    };
    options.show_in_tooltip = [this](const QString& line) { tooltip_ = line; };
    return options;
  }
  // The program's window as it starts with this test's settings file, the reminder turned on
  // there unless `on` is false, on this test's clock; no browser opens.
  CMainDlg::Options WindowOptions(CVoicePlayer& player, bool on = true) {
    kept_ = std::make_unique<settings::ProgramSettings>(dir_.File("vocabrix.conf"));
    if (on) {
      EXPECT_TRUE(kept_->Set(settings::kReminderEnabled, true));
    }
    CMainDlg::Options options = ProgramWindowOptions(db_, player, ProgramDirText(),
                                                     dir_.path() + "/", *kept_, "/opt/vocabrix");
    options.tray_available = [] { return false; };
    options.opener = [](const std::string&, const OpenResult&) {};
    options.reminder.clock = [this] { return now_; };
    return options;
  }
  // Waits for the reminder's next Shown or NothingDue; false when neither comes.
  static bool WaitForOutcome(CDailyReminder& reminder) {
    QSignalSpy shown(&reminder, &CDailyReminder::Shown);
    QSignalSpy nothing(&reminder, &CDailyReminder::NothingDue);
    return QTest::qWaitFor([&] { return !shown.isEmpty() || !nothing.isEmpty(); }, kPatienceMs);
  }

  ArchiveEntry ielts_;
  ArchiveEntry toefl_;
  std::int64_t now_ = kNow;
  std::vector<std::string> stored_;
  std::unique_ptr<settings::ProgramSettings> kept_;  // the settings of the window made here
  std::vector<Opened> opened_;
  QString tooltip_ = QStringLiteral("(untouched)");
};

const QString kToeflLine = QStringLiteral("今天有 3 个单词待复习（托福练习）");

TEST_F(DailyReminderTest, NotifiesTheArchiveWithTheMostDueWordsAndItsActionOpensThatReview) {
  MakeTwoArchives();
  NotificationServer server;
  CDailyReminder reminder(Options());
  QSignalSpy shown(&reminder, &CDailyReminder::Shown);
  ASSERT_TRUE(shown.wait(kPatienceMs));
  EXPECT_TRUE(shown.front().front().toBool());

  const QJsonArray calls = server.Calls();
  ASSERT_EQ(calls.size(), 1);
  const QJsonObject call = calls.first().toObject();
  std::cout << "recorded Notify call: "
            << QJsonDocument(call).toJson(QJsonDocument::Compact).toStdString() << '\n';
  EXPECT_EQ(call[u"summary"].toString(), kToeflLine);
  EXPECT_EQ(call[u"app_name"].toString(), QStringLiteral("Vocabrix英语"));
  EXPECT_EQ(call[u"actions"].toArray(),
            QJsonArray({QStringLiteral("review"), QStringLiteral("开始复习")}));
  EXPECT_EQ(stored_, std::vector<std::string>{"2023-11-14"});
  EXPECT_TRUE(tooltip_.isEmpty()) << "the notification was shown, the tooltip says nothing";

  // Another notification's action, or a close, opens nothing.
  const uint id = static_cast<uint>(call[u"id"].toInt());
  server.Invoke(id + 7, QStringLiteral("review"));
  server.Invoke(id, QStringLiteral("close"));
  server.Invoke(id, QStringLiteral("review"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !opened_.empty(); }, kPatienceMs));
  QTest::qWait(200);
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_.front().index_path, toefl_.index_path);
  EXPECT_EQ(opened_.front().theme, "托福练习");

  // At most one a day: later the same day, and after a restart that reads the stored date.
  now_ = kNow + kHour;
  reminder.Check();
  ReminderOptions restarted = Options();
  restarted.last_shown = review::LocalDate{2023, 11, 14};
  CDailyReminder again(restarted);
  QTest::qWait(500);
  EXPECT_EQ(server.Calls().size(), 1);
}

TEST_F(DailyReminderTest, NothingIsShownWhenNoWordIsDue) {
  const ArchiveEntry later = Make("下周再复习");
  Rate(later, 1, 2, review::Rating::Easy, kNow - kHour);  // due in days
  Make("全是新词");
  NotificationServer server;
  CDailyReminder reminder(Options());
  ASSERT_TRUE(WaitForOutcome(reminder));
  EXPECT_EQ(server.Calls().size(), 0);
  EXPECT_TRUE(stored_.empty()) << "a day with nothing due is no reminder shown";
  EXPECT_TRUE(tooltip_.isEmpty());
}

// At start the words due today are told at once, whatever the chosen time; from then on the
// reminder comes at its time, once a day.
TEST_F(DailyReminderTest, AtStartWordsDueAreToldAtOnceThenAtTheChosenTimeOnceADay) {
  MakeTwoArchives();
  NotificationServer server;
  now_ = kTomorrowAtEight - kHour;  // 19:00, the day after the last reminder
  ReminderOptions options = Options();
  options.last_shown = review::LocalDate{2023, 11, 14};
  CDailyReminder reminder(options);
  ASSERT_TRUE(WaitForOutcome(reminder));
  EXPECT_EQ(server.Calls().size(), 1) << "words due at start are told at start";
  EXPECT_EQ(stored_, std::vector<std::string>{"2023-11-15"});
  now_ = kTomorrowAtEight;
  reminder.Check();
  QTest::qWait(500);
  EXPECT_EQ(server.Calls().size(), 1) << "one reminder a day";
  now_ = kTomorrowAtEight + 24 * kHour - kHour;  // 19:00 the day after: not yet
  reminder.Check();
  QTest::qWait(500);
  EXPECT_EQ(server.Calls().size(), 1);
  now_ = kTomorrowAtEight + 24 * kHour;
  reminder.Check();
  ASSERT_TRUE(WaitForOutcome(reminder));
  EXPECT_EQ(server.Calls().size(), 2);
  EXPECT_EQ(stored_, (std::vector<std::string>{"2023-11-15", "2023-11-16"}));
}

TEST_F(DailyReminderTest, WithoutANotificationServiceTheTooltipSaysItAndOneThatComesLaterIsFound) {
  MakeTwoArchives();
  CDailyReminder reminder(Options());
  QSignalSpy shown(&reminder, &CDailyReminder::Shown);
  ASSERT_TRUE(shown.wait(kPatienceMs));
  EXPECT_FALSE(shown.front().front().toBool());
  EXPECT_EQ(tooltip_, kToeflLine);
  EXPECT_EQ(stored_, std::vector<std::string>{"2023-11-14"});

  // The desktop's notification service starts after the program: the next reminder finds it.
  NotificationServer server;
  now_ = kTomorrowAtEight;
  reminder.Check();
  ASSERT_TRUE(shown.wait(kPatienceMs));
  EXPECT_TRUE(shown.back().front().toBool());
  ASSERT_EQ(server.Calls().size(), 1);
  EXPECT_EQ(server.Calls().first().toObject()[u"summary"].toString(), kToeflLine);
  EXPECT_TRUE(tooltip_.isEmpty()) << "the notification replaces yesterday's line";
}

TEST_F(DailyReminderTest, WithoutASessionBusTheTooltipSaysIt) {
  MakeTwoArchives();
  ReminderOptions options = Options();
  options.bus_address = QStringLiteral("unix:path=") + QString::fromStdString(dir_.File("no-bus"));
  CDailyReminder reminder(options);
  QSignalSpy shown(&reminder, &CDailyReminder::Shown);
  ASSERT_TRUE(shown.wait(kPatienceMs));
  EXPECT_FALSE(shown.front().front().toBool());
  EXPECT_EQ(tooltip_, kToeflLine);
}

TEST_F(DailyReminderTest, TheActionOpensTheReviewWindowOfThatArchiveInTheProgramsWindow) {
  MakeTwoArchives();
  NotificationServer server;
  CVoicePlayer player;
  CMainDlg window(WindowOptions(player));
  ASSERT_NE(window.reminder(), nullptr);
  QSignalSpy shown(window.reminder(), &CDailyReminder::Shown);
  ASSERT_TRUE(shown.wait(kPatienceMs));
  ASSERT_EQ(server.Calls().size(), 1);
  window.HideToTray();  // minimised, where the desktop has no notification area

  std::string reviewed;
  bool study_shown = false;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&] {
    if (auto* dialog = qobject_cast<review::CReviewDlg*>(QApplication::activeModalWidget())) {
      reviewed = dialog->session().archive().index_path;
      study_shown = window.study_view()->isVisible() && window.isVisible() && !window.isMinimized();
      dialog->reject();
    }
  });
  look.start(20);
  server.Invoke(static_cast<uint>(server.Calls().first().toObject()[u"id"].toInt()),
                QStringLiteral("review"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !reviewed.empty(); }, kPatienceMs));
  EXPECT_EQ(reviewed, toefl_.index_path);
  EXPECT_TRUE(study_shown);
  auto* study = dynamic_cast<CStudyDlg*>(window.study_view());
  ASSERT_NE(study, nullptr);
  EXPECT_EQ(study->archive().index_path, toefl_.index_path);
  window.reject();
}

TEST_F(DailyReminderTest, WithoutANotificationServiceTheProgramsTrayTooltipCarriesTheLine) {
  MakeTwoArchives();
  CVoicePlayer player;
  CMainDlg window(WindowOptions(player));
  QSignalSpy shown(window.reminder(), &CDailyReminder::Shown);
  ASSERT_TRUE(shown.wait(kPatienceMs));
  ASSERT_NE(TrayIconObject(), nullptr);
  EXPECT_EQ(TrayIconObject()->toolTip(), QStringLiteral("Vocabrix英语\n") + kToeflLine);
  window.reject();
}

TEST_F(DailyReminderTest, TheProgramsReminderIsOffUntilTurnedOn) {
  MakeTwoArchives();
  NotificationServer server;
  CVoicePlayer player;
  CMainDlg window(WindowOptions(player, false));  // a settings file that never turned it on
  EXPECT_EQ(window.reminder(), nullptr);
  QTest::qWait(300);
  EXPECT_EQ(server.Calls().size(), 0);
  window.reject();
}

// 每日提醒 turned on in the settings page reaches the running window: its reminder starts when
// the page closes, and stops when turned off again.
TEST_F(DailyReminderTest, TheReminderTurnedOnInTheSettingsPageStartsWithoutARestart) {
  MakeTwoArchives();
  CVoicePlayer player;
  bool on = true;
  CMainDlg::Options options = WindowOptions(player, false);
  options.run_settings = [this, &on](QWidget*) { kept_->Set(settings::kReminderEnabled, on); };
  CMainDlg window(std::move(options));
  EXPECT_EQ(window.reminder(), nullptr);
  window.OnCommand(ID_TRAY_SETTINGS);
  ASSERT_NE(window.reminder(), nullptr);
  QSignalSpy shown(window.reminder(), &CDailyReminder::Shown);
  ASSERT_TRUE(shown.wait(kPatienceMs));
  EXPECT_EQ(settings::ProgramSettings(dir_.File("vocabrix.conf")).Get(settings::kReminderLastShown),
            "2023-11-14");
  on = false;
  window.OnCommand(ID_TRAY_SETTINGS);
  EXPECT_EQ(window.reminder(), nullptr);
  window.reject();
}

// The day the reminder was shown is kept in the settings file: the program started again that
// day shows none.
TEST_F(DailyReminderTest, TheProgramKeepsTheDayOfItsReminderInTheSettingsAndShowsNoSecond) {
  MakeTwoArchives();
  CVoicePlayer player;
  {
    CMainDlg window(WindowOptions(player));
    ASSERT_NE(window.reminder(), nullptr);
    QSignalSpy shown(window.reminder(), &CDailyReminder::Shown);
    ASSERT_TRUE(shown.wait(kPatienceMs));
    window.reject();
  }
  const std::string file = dir_.File("vocabrix.conf");
  EXPECT_EQ(settings::ProgramSettings(file).Get(settings::kReminderLastShown), "2023-11-14");

  const auto nothing_shown = [&] {
    CMainDlg window(WindowOptions(player));
    if (window.reminder() == nullptr) return false;
    QSignalSpy shown(window.reminder(), &CDailyReminder::Shown);
    QTest::qWait(500);
    window.reject();
    return shown.isEmpty();
  };
  EXPECT_TRUE(nothing_shown()) << "the same day again";
}

}  // namespace
}  // namespace vocabrix
