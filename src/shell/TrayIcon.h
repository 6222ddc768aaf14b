// The program's icon in the notification area of either kind (CTrayArea), one per process.
//
// TrayIconAdd shows the icon with its tooltip and connects its activations (Context for the
// context click, DoubleClick, Trigger for a single click, MiddleClick, each with the screen point
// it belongs to: where a StatusNotifierItem host asks for the menu, else the pointer) to the
// owner's `on_activated`, queued to the owner: the call runs from the event loop once
// Qt's handling of the click has returned, so that what the owner does then (a menu, the exit
// question, removing the icon) never runs inside the icon's own handler. A notice that waited
// while the icon was removed, or whose owner has gone, is dropped. `on_area_gone` is called the
// same way when the notification area the icon was shown in goes away (see TrayArea.h).
// TrayIconDelete removes it. Where the desktop has no notification area the icon is kept but not
// seen, and shows in an area that comes later (TrayIconAvailable says which). User-interface thread
// only.
#pragma once

#include <functional>
#include <string_view>

#include <QPoint>
#include <QSystemTrayIcon>

namespace vocabrix {

class CTrayArea;

using TrayActivation =
    std::function<void(QSystemTrayIcon::ActivationReason reason, QPoint screen_point)>;

struct TrayIconSpec {
  int icon_resource = 0;
  std::string_view gbk_tooltip;
  TrayActivation on_activated;
  std::function<void()> on_area_gone;
};

// Adds the icon for `owner`; false when it already exists.
bool TrayIconAdd(QObject* owner, unsigned id, TrayIconSpec spec);
// Removes the icon added for `owner` with `id`; false when there is none.
bool TrayIconDelete(const QObject* owner, unsigned id);

// The icon while it exists, else nullptr.
CTrayArea* TrayIconObject();
// Whether a notification area shows the icon now; false while there is no icon.
bool TrayIconAvailable();

}  // namespace vocabrix
