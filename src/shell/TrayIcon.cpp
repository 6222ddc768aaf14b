#include "shell/TrayIcon.h"

#include <memory>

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
  QObject::connect(
      tray.icon.get(), &QSystemTrayIcon::activated, [](QSystemTrayIcon::ActivationReason reason) {
        const Tray& current = TheTray();
        const unsigned message = TrayMouseMessage(reason);
        if (message != 0) {
          SendMessage(current.owner, WM_TRAYNOTIFY, current.id, static_cast<LPARAM>(message));
        }
      });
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
