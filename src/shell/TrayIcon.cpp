#include "shell/TrayIcon.h"

#include <memory>

#include <QCoreApplication>
#include <QIcon>
#include <QPixmap>

#include "platform/raster/GbkQt.h"
#include "platform/raster/GdiResource.h"

namespace vocabrix {
namespace {

struct Tray {
  std::unique_ptr<QSystemTrayIcon> icon;
  MessageTarget* owner = nullptr;
  unsigned id = 0;
};

Tray& TheTray() {
  static Tray tray;
  return tray;
}

}  // namespace

unsigned TrayMouseMessage(QSystemTrayIcon::ActivationReason reason) {
  switch (reason) {
    case QSystemTrayIcon::Context:
      return WM_RBUTTONDOWN;
    case QSystemTrayIcon::DoubleClick:
      return WM_LBUTTONDBLCLK;
    case QSystemTrayIcon::Trigger:
      return WM_LBUTTONUP;
    case QSystemTrayIcon::MiddleClick:
      return WM_MBUTTONUP;
    case QSystemTrayIcon::Unknown:
      break;
  }
  return 0;
}

bool TrayIconAdd(MessageTarget* owner, unsigned id, int icon_resource) {
  Tray& tray = TheTray();
  if (tray.icon) return false;
  tray.icon = std::make_unique<QSystemTrayIcon>(
      QIcon(QPixmap::fromImage(LoadIconResourceImage(icon_resource))));
  tray.owner = owner;
  tray.id = id;
  tray.icon->setToolTip(GbkToQString(kTrayTooltip));
  // Queued, and delivered through the application object rather than the icon: the owner runs
  // the tray menu and the exit question from this notice, and their answer may remove the icon.
  // Delivered synchronously, that ran inside Qt's mouse handler of the icon's own window, which
  // then went on inside a deleted object (a crash on every exit through the tray menu).
  QObject::connect(
      tray.icon.get(), &QSystemTrayIcon::activated, QCoreApplication::instance(),
      [](QSystemTrayIcon::ActivationReason reason) {
        const Tray& current = TheTray();
        const unsigned message = TrayMouseMessage(reason);
        // The icon may have gone while the notice waited.
        if (message != 0 && current.icon) {
          SendMessage(current.owner, WM_TRAYNOTIFY, current.id, static_cast<LPARAM>(message));
        }
      },
      Qt::QueuedConnection);
  tray.icon->show();
  return true;
}

bool TrayIconDelete(MessageTarget* owner, unsigned id) {
  Tray& tray = TheTray();
  if (!tray.icon || tray.owner != owner || tray.id != id) return false;
  tray.icon.reset();
  tray.owner = nullptr;
  tray.id = 0;
  return true;
}

QSystemTrayIcon* TrayIconObject() {
  return TheTray().icon.get();
}

bool TrayIconAvailable() {
  return QSystemTrayIcon::isSystemTrayAvailable();
}

}  // namespace vocabrix
