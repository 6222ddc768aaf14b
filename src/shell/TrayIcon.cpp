#include "shell/TrayIcon.h"

#include <memory>
#include <utility>

#include "platform/raster/GbkQt.h"
#include "platform/raster/GdiResource.h"
#include "shell/TrayArea.h"

namespace vocabrix {
namespace {

struct Tray {
  std::unique_ptr<CTrayArea> icon;
  const QObject* owner = nullptr;
  unsigned id = 0;
};

Tray& TheTray() {
  static Tray tray;
  return tray;
}

// `call` for a queued notice: dropped when the icon has gone by the time the notice runs.
template <typename... Args>
auto QueuedWhileIconExists(std::function<void(Args...)> call) {
  return [call = std::move(call)](Args... args) {
    if (TheTray().icon && call) call(args...);
  };
}

}  // namespace

bool TrayIconAdd(QObject* owner, unsigned id, TrayIconSpec spec) {
  Tray& tray = TheTray();
  if (tray.icon) return false;
  tray.icon = std::make_unique<CTrayArea>(LoadIconResourceImage(spec.icon_resource),
                                          GbkToQString(spec.gbk_tooltip));
  tray.owner = owner;
  tray.id = id;
  // Queued to the owner rather than run by the icon: the owner shows the tray menu and the exit
  // question from here, and their answer may remove the icon. Run synchronously, that happened
  // inside Qt's mouse handler of the icon's own window, which then went on inside a deleted
  // object (a crash on every exit through the tray menu).
  QObject::connect(tray.icon.get(), &CTrayArea::Activated, owner,
                   QueuedWhileIconExists(std::move(spec.on_activated)), Qt::QueuedConnection);
  QObject::connect(tray.icon.get(), &CTrayArea::Gone, owner,
                   QueuedWhileIconExists(std::move(spec.on_area_gone)), Qt::QueuedConnection);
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

CTrayArea* TrayIconObject() {
  return TheTray().icon.get();
}

bool TrayIconAvailable() {
  return TheTray().icon != nullptr && TheTray().icon->Available();
}

}  // namespace vocabrix
