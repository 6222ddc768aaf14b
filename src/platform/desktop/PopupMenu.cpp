#include "platform/desktop/PopupMenu.h"

#include <QAction>
#include <QMenu>

#include "platform/raster/GbkQt.h"

namespace vocabrix {
namespace {

unsigned ShowQtMenu(std::span<const MenuEntry> entries, QPoint screen_point) {
  QMenu menu;
  for (const MenuEntry& entry : entries) {
    if (entry.command == 0) {
      menu.addSeparator();
    } else {
      menu.addAction(GbkToQString(entry.text))->setData(entry.command);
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

unsigned TrackPopupMenu(std::span<const MenuEntry> entries, QPoint screen_point,
                        MessageTarget* owner) {
  const unsigned command =
      Chooser() != nullptr ? Chooser()(entries, screen_point) : ShowQtMenu(entries, screen_point);
  if (command != 0) SendMessage(owner, WM_COMMAND, command);
  return command;
}

MenuChooser SetMenuChooser(MenuChooser chooser) {
  MenuChooser previous = Chooser();
  Chooser() = chooser;
  return previous;
}

}  // namespace vocabrix
