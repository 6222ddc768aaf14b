#include "shell/DailyReminder.h"

#include <algorithm>
#include <ctime>
#include <utility>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

#include "app/Database.h"
#include "platform/raster/GbkQt.h"
#include "study/ArchiveStore.h"

namespace vocabrix {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kReviewAction = QStringLiteral("review");
// The action a server invokes for a click on the notification itself.
const QString kDefaultAction = QStringLiteral("default");
// The longest wait between two looks: a timer does not count the time a machine is suspended,
// and the clock can be set forward.
constexpr std::int64_t kLongestWaitSeconds = 300;

QDBusConnection Bus(const QString& address) {
  if (address.isEmpty()) return QDBusConnection::sessionBus();
  return QDBusConnection::connectToBus(address, QStringLiteral("vocabrix-reminder"));
}

}  // namespace

CDailyReminder::CDailyReminder(ReminderOptions options, QObject* parent)
    : QObject(parent), options_(std::move(options)), calendar_(options_.day_start_hour) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &CDailyReminder::Check);
  // The first look once the event loop runs: the window is up before any file is read.
  if (options_.enabled) timer_.start(0);
}

CDailyReminder::~CDailyReminder() {
  if (worker_.joinable()) worker_.join();
}

std::int64_t CDailyReminder::Now() const {
  return options_.clock ? options_.clock() : static_cast<std::int64_t>(std::time(nullptr));
}

void CDailyReminder::Check() {
  if (!options_.enabled) return;
  const std::int64_t now = Now();
  const std::int64_t wait = std::clamp<std::int64_t>(
      reminder::NextReminderMoment(calendar_, now, options_.time) - now, 1, kLongestWaitSeconds);
  timer_.start(static_cast<int>(wait * 1000));
  // At start, words due today are told at once (once a day still); later, from the chosen time.
  const bool at_start = !started_;
  started_ = true;
  const reminder::ReminderTime from =
      at_start ? reminder::ReminderTime{options_.day_start_hour, 0} : options_.time;
  if (counting_ || !reminder::ReminderDue(calendar_, now, from, options_.last_shown)) {
    return;
  }
  const std::int64_t day = calendar_.DayOf(now);
  if (nothing_due_day_ == day) return;
  counting_ = true;
  if (worker_.joinable()) worker_.join();
  worker_ = std::thread([this, now, day, home = options_.study_home, calendar = calendar_] {
    const DictConnection closed;  // the store only reads archives here
    const CArchiveStore store(closed, home);
    std::optional<reminder::ArchiveDue> most =
        reminder::MostDue(reminder::CountDueWords(store, calendar, now));
    QMetaObject::invokeMethod(
        this, [this, most = std::move(most), day] { Counted(most, day); }, Qt::QueuedConnection);
  });
}

void CDailyReminder::Counted(std::optional<reminder::ArchiveDue> most, std::int64_t day) {
  counting_ = false;
  if (!most) {
    nothing_due_day_ = day;
    ShowInTooltip({});
    emit NothingDue();
    return;
  }
  const review::LocalDate date = review::ReviewCalendar::DateOf(day);
  options_.last_shown = date;
  if (options_.store_last_shown) options_.store_last_shown(date);
  Notify(*most);
}

void CDailyReminder::Notify(const reminder::ArchiveDue& most) {
  const QString line = GbkToQString(reminder::ReminderLine(most));
  last_line_ = line;
  QDBusConnection bus = Bus(options_.bus_address);
  if (!bus.isConnected()) {
    ShowInTooltip(line);
    emit Shown(false);
    return;
  }
  if (!listening_) {
    // Before the call, so that no action can come before the connection listens. From any
    // sender: naming the service would make Qt ask the bus for its owner and wait; the
    // notification's id tells ours.
    listening_ = bus.connect(QString(), kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                             SLOT(OnActionInvoked(uint, QString)));
  }
  QDBusMessage call =
      QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
  call << QString::fromUtf16(kReminderAppName) << 0u << QStringLiteral("vocabrix") << line
       << QString() << QStringList{kReviewAction, QString::fromUtf16(kReminderActionLabel)}
       << QVariantMap() << -1;
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, most, line] {
    watcher->deleteLater();
    const QDBusPendingReply<uint> reply = *watcher;
    if (reply.isError()) {
      // No owner of the name, or a service that refused: the tooltip says it.
      ShowInTooltip(line);
      emit Shown(false);
      return;
    }
    notification_ = reply.value();
    notified_ = most;
    ShowInTooltip({});
    emit Shown(true);
  });
}

void CDailyReminder::ShowInTooltip(const QString& line) {
  if (options_.show_in_tooltip) options_.show_in_tooltip(line);
}

void CDailyReminder::OnActionInvoked(uint id, const QString& action) {
  if (!notification_ || id != *notification_) return;
  if (action != kReviewAction && action != kDefaultAction) return;
  notification_.reset();  // one review for one notification
  // From the event loop: the review runs modally, not inside the bus's handler.
  QTimer::singleShot(0, this, [this, archive = notified_] {
    if (options_.open_review) options_.open_review(archive.index_path, archive.theme);
  });
}

}  // namespace vocabrix
