// Pop-up menus: a list of entries (command number and GBK text, 0 for a separator) shown at a
// screen point (a corner of the menu there, on the side of the point where it fits on the
// screen), each entry enabled or greyed, checked or not. Track returns the chosen command
// once the menu has closed, and the caller acts on it; a greyed entry can never be chosen.
// User-interface thread only.
#pragma once

#include <span>
#include <vector>

#include <QPoint>

#include "platform/desktop/MenuEntry.h"

namespace vocabrix {

class CPopupMenu {
 public:
  // A copy of the entries (their texts must outlive the menu), all enabled and unchecked.
  explicit CPopupMenu(std::span<const MenuEntry> entries);

  // Each changes every entry with that command; other commands are ignored.
  void EnableItem(unsigned command, bool enabled);
  void CheckItem(unsigned command, bool checked);
  bool IsEnabled(unsigned command) const;  // false for a command the menu lacks
  bool IsChecked(unsigned command) const;
  std::span<const MenuEntry> entries() const { return entries_; }

  // Shows the menu modally at `screen_point`. Returns the chosen command, 0 when nothing (or a
  // greyed entry) was chosen.
  unsigned Track(QPoint screen_point) const;

 private:
  struct State {
    bool enabled = true;
    bool checked = false;
  };
  std::vector<MenuEntry> entries_;
  std::vector<State> states_;
};

// A menu of `entries` as they are, shown at once (CPopupMenu(entries).Track(...)).
unsigned TrackPopupMenu(std::span<const MenuEntry> entries, QPoint screen_point);

// The command a menu choice would return (0 when the menu was closed without a choice); tests
// choose a command this way instead of showing a menu.
using MenuChooser = unsigned (*)(const CPopupMenu& menu, QPoint screen_point);
// Replaces how menus are shown; nullptr restores the Qt menu. Returns the previous chooser.
MenuChooser SetMenuChooser(MenuChooser chooser);

}  // namespace vocabrix
