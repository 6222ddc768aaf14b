// The daily reminder on the desktop: once a day, from the time the learner chose, when words are
// due, a notification through the freedesktop notification service (org.freedesktop.Notifications
// on the session bus) says how many words the archive with the most due words has and names it,
// "今天有 37 个单词待复习（托福练习）", with the action "开始复习" that opens that archive's
// review. Where the desktop has no notification service (no owner of the name, no session bus, or a
// service that fails the call) the same line goes to the notification-area icon's tooltip.
//
// Contract. Everything comes in through ReminderOptions: whether the reminder is on, its time,
// the date it was last shown and how to store a new one, the review day's start hour, the study
// folder, the clock, how a review is opened and how the tooltip shows a line. Off, it does
// nothing. On, it looks at start and then at each reminder moment (reminder/Reminder.h; at
// least every five minutes, so that a suspended machine or a clock set forward is noticed):
// when today's reminder is due it counts the due words of every archive on a worker thread, and
// shows the line when a word is due, storing today's date as shown; with nothing due it looks
// again the next day. Every reminder asks the bus anew, so a notification service that starts
// after the program is found at the next reminder. Every D-Bus call is asynchronous; an action
// invoked on the notification opens the review from the event loop, never inside the bus's
// handler. The worker is joined when the reminder is destroyed. User-interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include <QObject>
#include <QString>
#include <QTimer>

#include "reminder/Reminder.h"
#include "review/Calendar.h"

namespace vocabrix {

struct ReminderOptions {
  bool enabled = false;
  reminder::ReminderTime time;                  // 20:00
  std::optional<review::LocalDate> last_shown;  // the review day's date it was last shown on
  std::function<void(const review::LocalDate& date)> store_last_shown;
  int day_start_hour = review::kDefaultDayStartHour;
  std::string study_home;               // ends with '/'; its study/ holds the archives
  std::function<std::int64_t()> clock;  // UTC seconds; empty: the system clock
  // Opens the review of the archive at `index_path` whose theme (GBK) is `theme`.
  std::function<void(const std::string& index_path, const std::string& theme)> open_review;
  // Shows `line` in the notification-area icon's tooltip; an empty line takes it away.
  std::function<void(const QString& line)> show_in_tooltip;
  QString bus_address;  // the bus of the notification service; empty: the session bus
};

// The notification's texts: its application name and the action's label.
inline constexpr char16_t kReminderAppName[] = u"Vocabrix英语";
inline constexpr char16_t kReminderActionLabel[] = u"开始复习";

class CDailyReminder : public QObject {
  Q_OBJECT

 public:
  explicit CDailyReminder(ReminderOptions options, QObject* parent = nullptr);
  ~CDailyReminder() override;
  CDailyReminder(const CDailyReminder&) = delete;
  CDailyReminder& operator=(const CDailyReminder&) = delete;

  // Looks whether today's reminder is due now and arms the timer for the next look.
  void Check();
  // The last line shown, in a notification or the tooltip; empty before any.
  const QString& last_line() const { return last_line_; }

 signals:
  // A reminder was handed to the notification service (true) or to the tooltip (false).
  void Shown(bool notified);
  // Today's count found no word due.
  void NothingDue();

 private slots:
  void OnActionInvoked(uint id, const QString& action);

 private:
  std::int64_t Now() const;
  void Counted(std::optional<reminder::ArchiveDue> most, std::int64_t day);
  void Notify(const reminder::ArchiveDue& most);
  void ShowInTooltip(const QString& line);

  ReminderOptions options_;
  review::ReviewCalendar calendar_;
  QTimer timer_;
  std::thread worker_;
  bool counting_ = false;
  bool started_ = false;  // the first look, at start, comes whatever the chosen time
  std::optional<std::int64_t> nothing_due_day_;  // the review day a count found nothing due on
  std::optional<uint> notification_;             // the id of the notification shown last
  reminder::ArchiveDue notified_;                // the archive it names
  bool listening_ = false;                       // to the service's ActionInvoked
  QString last_line_;
};

}  // namespace vocabrix
