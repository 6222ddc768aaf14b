// Pop-up menus: a list of entries (command number and GBK text, 0 for a separator) shown at a
// screen point. The chosen command goes to the owner window as WM_COMMAND (wParam the command),
// synchronously, after the menu has closed. User-interface thread only.
#pragma once

#include <span>

#include <QPoint>

#include "platform/desktop/MenuEntry.h"
#include "platform/desktop/WindowMessage.h"

namespace vocabrix {

// The command a menu choice would send (0 when the menu was closed without a choice); tests and
// callers that want the choice without WM_COMMAND use this.
using MenuChooser = unsigned (*)(std::span<const MenuEntry> entries, QPoint screen_point);

// Shows the menu modally at `screen_point` and sends the chosen command to `owner`. Returns the
// command, 0 when nothing was chosen.
unsigned TrackPopupMenu(std::span<const MenuEntry> entries, QPoint screen_point,
                        MessageTarget* owner);

// Replaces how menus are shown (tests choose a command instead of showing a menu); nullptr
// restores the Qt menu. Returns the previous chooser.
MenuChooser SetMenuChooser(MenuChooser chooser);

}  // namespace vocabrix
