#include "platform/desktop/OwnerWindow.h"

#include <QApplication>
#include <QWidget>

namespace vocabrix {
namespace {

bool Shown(const QWidget* window) {
  return window != nullptr && window->isVisible() && !window->isMinimized();
}

// A window a box can stand over: not a menu, a tooltip or a splash screen, nor a window the
// window manager never sees (Qt's own icon in an XEmbed notification area is one).
bool Ordinary(const QWidget* window) {
  if (window->windowFlags().testFlag(Qt::BypassWindowManagerHint)) return false;
  switch (window->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
      return true;
    default:
      return false;
  }
}

}  // namespace

QWidget* OwnerWindow() {
  for (QWidget* candidate : {QApplication::activeModalWidget(), QApplication::activeWindow()}) {
    if (candidate != nullptr) candidate = candidate->window();
    if (Shown(candidate) && Ordinary(candidate)) return candidate;
  }
  // Not active (the learner is in another program, or chose from the notification area's menu):
  // the one window shown, if the program shows only one.
  QWidget* only = nullptr;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!Shown(window) || !Ordinary(window)) continue;
    if (only != nullptr) return nullptr;
    only = window;
  }
  return only;
}

}  // namespace vocabrix
