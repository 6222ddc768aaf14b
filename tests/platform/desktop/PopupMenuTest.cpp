// Where a real pop-up menu opens on the offscreen platform's screen: a corner at the point it was
// asked for, on the side of the point where it fits, as a notification area's panel at any edge
// of the screen expects for its icon's menu. tray_session.py sees the same on an X server.
#include "platform/desktop/PopupMenu.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTimer>

namespace vocabrix {
namespace {

constexpr MenuEntry kMenu[] = {
    {1, "访问网站"}, {2, "下载语音库"}, {0, {}}, {3, "关于"}, {4, "退出"}};

// The geometry of the menu TrackPopupMenu shows for `point`; the menu is closed unchosen.
QRect MenuShownAt(QPoint point) {
  QRect shown;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr || !menu->isVisible()) return;
    poll.stop();
    shown = menu->geometry();
    menu->close();
  });
  poll.start(10);
  EXPECT_EQ(TrackPopupMenu(kMenu, point), 0u);
  return shown;
}

TEST(PopupMenuTest, OpensWithACornerAtThePointOnTheSideWhereItFits) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const QSize size = MenuShownAt(QPoint(100, 100)).size();
  ASSERT_FALSE(size.isEmpty());
  const int right = screen.right() + 1;
  const int bottom = screen.bottom() + 1;
  struct Row {
    const char* name;
    QPoint point;
    QPoint top_left;  // expected
  };
  const Row rows[] = {
      {"room below and to the right", {100, 100}, {100, 100}},
      {"a panel at the top right", {right - 20, 24}, {right - 20 - size.width(), 24}},
      {"a panel at the bottom left", {10, bottom - 24}, {10, bottom - 24 - size.height()}},
      {"a panel at the bottom right",
       {right - 20, bottom - 24},
       {right - 20 - size.width(), bottom - 24 - size.height()}},
      {"the screen's corner", {right, bottom}, {right - size.width(), bottom - size.height()}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const QRect shown = MenuShownAt(row.point);
    EXPECT_EQ(shown.topLeft(), row.top_left);
    EXPECT_TRUE(screen.contains(shown));
  }
}

}  // namespace
}  // namespace vocabrix
