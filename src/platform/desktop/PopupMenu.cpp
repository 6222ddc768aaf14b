#include "platform/desktop/PopupMenu.h"

#include <algorithm>

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

#include "platform/raster/GbkQt.h"

namespace vocabrix {
namespace {

// Where a menu of `size` asked for at `point` goes: a corner at the point, on the side of it where
// the menu fits on the point's screen (to the left of it, above it, near the right and bottom
// edges: a panel's icon at the bottom right gets its menu above and left of where it asked),
// and within the screen when it fits on neither side. Qt's own placement would push the menu
// over the point instead.
QPoint MenuPosition(QPoint point, QSize size) {
  const QScreen* screen = QGuiApplication::screenAt(point);
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return point;
  const QRect area = screen->availableGeometry();
  const auto place = [](int at, int extent, int low, int high) {
    if (at + extent - 1 <= high) return at;
    if (at - extent >= low) return at - extent;
    return std::max(low, high - extent + 1);
  };
  return QPoint(place(point.x(), size.width(), area.left(), area.right()),
                place(point.y(), size.height(), area.top(), area.bottom()));
}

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
  const QAction* chosen = menu.exec(MenuPosition(screen_point, menu.sizeHint()));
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
