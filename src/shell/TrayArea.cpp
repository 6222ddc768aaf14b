#include "shell/TrayArea.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QSystemTrayIcon>
#include <QVariant>

namespace vocabrix {
namespace {

const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
constexpr int kBusTimeoutMs = 1000;
constexpr int kPollMs = 1000;

// Whether the session bus's StatusNotifierWatcher has a host registered now. Read as a plain
// property call: no introspection, and no watcher started on the bus's behalf.
bool StatusNotifierHostRegistered() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  QDBusMessage get = QDBusMessage::createMethodCall(
      kWatcherService, kWatcherPath, QStringLiteral("org.freedesktop.DBus.Properties"),
      QStringLiteral("Get"));
  get.setAutoStartService(false);
  get << kWatcherService << QStringLiteral("IsStatusNotifierHostRegistered");
  const QDBusReply<QVariant> reply = bus.call(get, QDBus::Block, kBusTimeoutMs);
  return reply.isValid() && reply.value().toBool();
}

// The kind of area Qt puts the icons of this process in, decided as Qt decides it and, like Qt's
// decision, once: the first icon is made just after (TrayIconAdd).
bool UsesStatusNotifierHost() {
  static const bool uses = StatusNotifierHostRegistered();
  return uses;
}

}  // namespace

CTrayArea::CTrayArea(QObject* parent) : QObject(parent) {
  if (UsesStatusNotifierHost()) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    auto* watcher = new QDBusServiceWatcher(kWatcherService, bus,
                                            QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, &CTrayArea::Recheck);
    for (const char* change : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"}) {
      bus.connect(kWatcherService, kWatcherPath, kWatcherService, QString::fromLatin1(change), this,
                  SLOT(Recheck()));
    }
  } else {
    connect(&poll_, &QTimer::timeout, this, &CTrayArea::Recheck);
    poll_.start(kPollMs);
  }
  available_ = Available();
}

bool CTrayArea::Available() {
  // On the bus, a watcher without a host shows nothing: Qt's own test counts the watcher alone.
  if (UsesStatusNotifierHost()) return StatusNotifierHostRegistered();
  return QSystemTrayIcon::isSystemTrayAvailable();
}

void CTrayArea::Recheck() {
  const bool was_available = available_;
  available_ = Available();
  if (was_available && !available_) emit Gone();
}

}  // namespace vocabrix
