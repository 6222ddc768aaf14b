// The program's icon in the notification area (Qt's QSystemTrayIcon), one per process.
//
// TrayIconAdd shows the icon with its tooltip and connects its activations (Qt's activated
// signal: Context for the context click, DoubleClick, Trigger for a single click, MiddleClick)
// to the owner's `on_activated`, queued to the owner: the call runs from the event loop once
// Qt's handling of the click has returned, so that what the owner does then (a menu, the exit
// question, removing the icon) never runs inside the icon's own handler. A notice that waited
// while the icon was removed, or whose owner has gone, is dropped. `on_area_gone` is called the
// same way when the notification area the icon was shown in goes away (see TrayArea.h).
// TrayIconDelete removes it. Where the desktop has no notification area the icon is kept but not
// seen (TrayIconAvailable says which). User-interface thread only.
#pragma once

#include <functional>
#include <string_view>

#include <QSystemTrayIcon>

namespace vocabrix {

using TrayActivation = std::function<void(QSystemTrayIcon::ActivationReason reason)>;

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
QSystemTrayIcon* TrayIconObject();
// Whether the desktop shows notification-area icons.
bool TrayIconAvailable();

}  // namespace vocabrix
