/*
 * Serves the org.freedesktop.Application object and its well-known name on the session bus, and
 * from a second start waits for that name's owner and calls its Activate. The constructor
 * registers the object before calling RequestName with the do-not-queue flag, and unregisters it
 * when the name is not obtained. The destructor releases the name only when it was claimed.
 * BusCall builds calls to the bus daemon, and FirstArgument reads their replies.
 */
#include "shell/ApplicationService.h"

#include <algorithm>
#include <utility>

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QThread>
#include <QVariantList>
#include <QVariantMap>

namespace vocabrix {
namespace {

const QString kBusService = QStringLiteral("org.freedesktop.DBus");
const QString kBusPath = QStringLiteral("/org/freedesktop/DBus");
const QString kApplicationInterface = QStringLiteral("org.freedesktop.Application");
constexpr int kClaimTimeoutMs = 1000;
constexpr unsigned kDoNotQueue = 4;    // RequestName's flag
constexpr unsigned kPrimaryOwner = 1;  // RequestName's answers
constexpr unsigned kAlreadyOwner = 4;
constexpr int kOwnerPollMs = 50;

QDBusMessage BusCall(const QString& method, const QVariantList& arguments) {
  QDBusMessage call = QDBusMessage::createMethodCall(kBusService, kBusPath, kBusService, method);
  call.setArguments(arguments);
  return call;
}

bool FirstArgument(const QDBusMessage& reply, QVariant* value) {
  // An error reply, a timeout (which Qt returns as an error message) or a reply without arguments
  // gives false and leaves *value untouched.
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
  *value = reply.arguments().constFirst();
  return true;
}

}  // namespace

// The org.freedesktop.Application interface of the service's object.
class ApplicationAdaptor : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

 public:
  explicit ApplicationAdaptor(CApplicationService* service)
      : QDBusAbstractAdaptor(service), service_(service) {}

 public slots:
  void Activate(const QVariantMap&) { service_->Present(); }
  void Open(const QStringList&, const QVariantMap&) { service_->Present(); }
  void ActivateAction(const QString& name, const QVariantList&, const QVariantMap&,
                      const QDBusMessage& message) {
    // Taking over the reply stops Qt from sending an empty success reply when the slot returns, so
    // the caller gets only the InvalidArgs error below.
    message.setDelayedReply(true);
    QDBusConnection::sessionBus().send(
        message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                                 QStringLiteral("no action named \"%1\"").arg(name)));
  }

 private:
  CApplicationService* service_;
};

// The '/' is added before replacing, so "my-app.Tool" becomes "/my-app.Tool", then "/my-app/Tool",
// then "/my_app/Tool".
QString ApplicationObjectPath(const QString& app_id) {
  QString path = QLatin1Char('/') + app_id;
  path.replace(QLatin1Char('.'), QLatin1Char('/'));
  path.replace(QLatin1Char('-'), QLatin1Char('_'));
  return path;
}

CApplicationService::CApplicationService(const QString& app_id, std::function<void()> present,
                                         QObject* parent)
    : QObject(parent),
      app_id_(app_id),
      path_(ApplicationObjectPath(app_id)),
      present_(std::move(present)) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  new ApplicationAdaptor(this);
  // The object is there before the name: a call the bus held while it started this program is
  // delivered as soon as the name is taken.
  if (!bus.registerObject(path_, this, QDBusConnection::ExportAdaptors)) return;
  QVariant answer;
  if (FirstArgument(bus.call(BusCall(QStringLiteral("RequestName"), {app_id_, kDoNotQueue}),
                             QDBus::Block, kClaimTimeoutMs),
                    &answer)) {
    // Answers 1 and 4 both mean this connection holds the name; any other answer, or no reply
    // within the second, leaves claimed_ false.
    claimed_ = answer.toUInt() == kPrimaryOwner || answer.toUInt() == kAlreadyOwner;
  }
  if (!claimed_) bus.unregisterObject(path_);
}

CApplicationService::~CApplicationService() {
  if (!claimed_) return;
  // A start that comes while this process ends finds no owner rather than an object gone.
  QDBusConnection bus = QDBusConnection::sessionBus();
  // NoBlock sends ReleaseName without waiting for the daemon's answer, so shutdown is not held up.
  bus.call(BusCall(QStringLiteral("ReleaseName"), {app_id_}), QDBus::NoBlock);
  bus.unregisterObject(path_);
}

bool ActivateRunningInstance(const QString& app_id, std::chrono::milliseconds bound) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + bound;
  // The time left in whole milliseconds, never below 1, so a call made at or past the deadline
  // still gets a positive timeout: 0.4 ms left truncates to 0 and becomes 1.
  const auto remaining_ms = [deadline] {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::max<decltype(left)>(left, 1));
  };
  for (;;) {
    QVariant owned;
    if (!FirstArgument(bus.call(BusCall(QStringLiteral("NameHasOwner"), {app_id}), QDBus::Block,
                                remaining_ms()),
                       &owned)) {
      return false;
    }
    if (owned.toBool()) break;
    // The deadline is checked only after a negative answer, so at least one NameHasOwner call is
    // made even with a zero bound.
    if (Clock::now() >= deadline) return false;
    // With 30 ms left the pause is 30 ms rather than 50, so polling does not sleep past the
    // deadline.
    QThread::msleep(static_cast<unsigned long>(std::min(kOwnerPollMs, remaining_ms())));
  }
  QDBusMessage activate = QDBusMessage::createMethodCall(
      app_id, ApplicationObjectPath(app_id), kApplicationInterface, QStringLiteral("Activate"));
  // Only a program already running may answer: the bus starting one would be a second instance.
  activate.setAutoStartService(false);
  activate << QVariantMap();
  // Activate gets the whole bound again rather than what is left of it, so the call can take up to
  // about twice `bound` in all.
  const int timeout_ms = static_cast<int>(bound.count());
  return bus.call(activate, QDBus::Block, std::max(timeout_ms, 1)).type() ==
         QDBusMessage::ReplyMessage;
}

}  // namespace vocabrix

#include "ApplicationService.moc"
