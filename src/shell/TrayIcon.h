// The program's icon in the notification area (Qt's QSystemTrayIcon), one per process.
//
// TrayIconAdd shows the icon with its tooltip; every click on it reaches the owner window as
// WM_TRAYNOTIFY (wParam the icon id, lParam the mouse message: WM_RBUTTONDOWN for the context
// click, WM_LBUTTONDBLCLK for a double click, WM_LBUTTONUP for a single click, WM_MBUTTONUP for
// the middle button), sent from the event loop once Qt's handling of the click has returned, so
// that what the owner does then (a menu, the exit question, removing the icon) never runs inside
// the icon's own handler. TrayIconDelete removes it. Where the desktop has no
// notification area the icon is kept but not seen (TrayIconAvailable says which).
// User-interface thread only.
#pragma once

#include <QSystemTrayIcon>

#include "platform/desktop/WindowMessage.h"

namespace vocabrix {

inline constexpr char kTrayTooltip[] = "Korvane";

// Adds the icon (icon resource `icon_resource`) for `owner`; false when it already exists.
bool TrayIconAdd(MessageTarget* owner, unsigned id, int icon_resource);
// Removes the icon added for `owner` with `id`; false when there is none.
bool TrayIconDelete(MessageTarget* owner, unsigned id);

// The icon while it exists, else nullptr (tests activate it through its signal).
QSystemTrayIcon* TrayIconObject();
// The mouse message a Qt activation stands for.
unsigned TrayMouseMessage(QSystemTrayIcon::ActivationReason reason);
// Whether the desktop shows notification-area icons.
bool TrayIconAvailable();

}  // namespace vocabrix
