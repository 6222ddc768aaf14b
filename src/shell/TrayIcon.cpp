#include "shell/TrayIcon.h"

#include <memory>
#include <utility>

#include <QIcon>
#include <QPixmap>

#include "platform/raster/GbkQt.h"
#include "platform/raster/GdiResource.h"

namespace vocabrix {
namespace {

struct Tray {
  std::unique_ptr<QSystemTrayIcon> icon;
  const QObject* owner = nullptr;
  unsigned id = 0;
};

Tray& TheTray() {
  static Tray tray;
  return tray;
}

}  // namespace

bool TrayIconAdd(QObject* owner, unsigned id, int icon_resource, TrayActivation on_activated) {
  Tray& tray = TheTray();
  if (tray.icon) return false;
  tray.icon = std::make_unique<QSystemTrayIcon>(
      QIcon(QPixmap::fromImage(LoadIconResourceImage(icon_resource))));
  tray.owner = owner;
  tray.id = id;
  tray.icon->setToolTip(GbkToQString(kTrayTooltip));
  // Queued to the owner rather than run by the icon: the owner shows the tray menu and the exit
  // question from here, and their answer may remove the icon. Run synchronously, that happened
  // inside Qt's mouse handler of the icon's own window, which then went on inside a deleted
  // object (a crash on every exit through the tray menu).
  QObject::connect(
      tray.icon.get(), &QSystemTrayIcon::activated, owner,
      [on_activated = std::move(on_activated)](QSystemTrayIcon::ActivationReason reason) {
        // The icon may have gone while the notice waited.
        if (TheTray().icon && on_activated) on_activated(reason);
      },
      Qt::QueuedConnection);
  tray.icon->show();
  return true;
}

bool TrayIconDelete(const QObject* owner, unsigned id) {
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
