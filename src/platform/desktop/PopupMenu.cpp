#include "platform/desktop/PopupMenu.h"

#include <QAction>
#include <QMenu>

#include "platform/raster/GbkQt.h"

namespace vocabrix {
namespace {

unsigned ShowQtMenu(const CPopupMenu& popup, QPoint screen_point) {
  QMenu menu;
  for (const MenuEntry& entry : popup.entries()) {
    if (entry.command == 0) {
      menu.addSeparator();
      continue;
    }
    QAction* action = menu.addAction(GbkToQString(entry.text));
    action->setData(entry.command);
    action->setEnabled(popup.IsEnabled(entry.command));
    if (popup.IsChecked(entry.command)) {
      action->setCheckable(true);
      action->setChecked(true);
    }
  }
  const QAction* chosen = menu.exec(screen_point);
  return chosen != nullptr ? chosen->data().toUInt() : 0;
}

MenuChooser& Chooser() {
  static MenuChooser chooser = nullptr;
  return chooser;
}

}  // namespace

CPopupMenu::CPopupMenu(std::span<const MenuEntry> entries)
    : entries_(entries.begin(), entries.end()), states_(entries.size()) {}

void CPopupMenu::EnableItem(unsigned command, bool enabled) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (command != 0 && entries_[i].command == command) states_[i].enabled = enabled;
  }
}

void CPopupMenu::CheckItem(unsigned command, bool checked) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (command != 0 && entries_[i].command == command) states_[i].checked = checked;
  }
}

bool CPopupMenu::IsEnabled(unsigned command) const {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (command != 0 && entries_[i].command == command) return states_[i].enabled;
  }
  return false;
}

bool CPopupMenu::IsChecked(unsigned command) const {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (command != 0 && entries_[i].command == command) return states_[i].checked;
  }
  return false;
}

unsigned CPopupMenu::Track(QPoint screen_point) const {
  unsigned command =
      Chooser() != nullptr ? Chooser()(*this, screen_point) : ShowQtMenu(*this, screen_point);
  if (!IsEnabled(command)) command = 0;  // nothing, or what the menu does not offer
  return command;
}

unsigned TrackPopupMenu(std::span<const MenuEntry> entries, QPoint screen_point) {
  return CPopupMenu(entries).Track(screen_point);
}

MenuChooser SetMenuChooser(MenuChooser chooser) {
  MenuChooser previous = Chooser();
  Chooser() = chooser;
  return previous;
}

}  // namespace vocabrix
