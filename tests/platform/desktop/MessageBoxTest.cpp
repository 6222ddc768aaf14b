// Where a real message box opens: over the window it belongs to, wherever that window was moved
// (the main window, or a dialog running over it), and at the centre of the screen when the
// window is hidden to the notification area or minimised; and what it answers when its window
// is destroyed while it is open. tray_session.py sees the same on an X server.
#include "platform/desktop/MessageBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace vocabrix {
namespace {

// Shows a real message box of `type`; once it is up, runs `meanwhile` (which may take its window
// away), records the box's geometry and presses Escape on it if it is still there.
struct Shown {
  QRect box;
  int result = 0;
};
Shown ShowBox(unsigned type, const std::function<void()>& meanwhile = {}) {
  Shown shown;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QPointer<QMessageBox> box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    poll.stop();
    shown.box = box->geometry();
    if (meanwhile) meanwhile();
    if (box != nullptr) QTest::keyClick(box, Qt::Key_Escape);
  });
  poll.start(10);
  shown.result = ShowMessageBox("你确定要退出【Vocabrix英语】?", "提示", type);
  return shown;
}

// Qt leaves room above a box for the title bar a window manager adds (40 pixels at most, and 10
// at the side); the offscreen platform has none.
constexpr int kFrameAllowance = 40;

void ExpectCentredOver(const QRect& box, const QRect& over) {
  EXPECT_LE(std::abs(box.center().x() - over.center().x()), kFrameAllowance)
      << box.x() << "," << box.y() << " over " << over.x() << "," << over.y();
  EXPECT_LE(std::abs(box.center().y() - over.center().y()), kFrameAllowance)
      << box.x() << "," << box.y() << " over " << over.x() << "," << over.y();
}

QDialog* MainWindow(QPoint at) {
  auto* window = new QDialog(nullptr, Qt::Window | Qt::FramelessWindowHint);
  window->setGeometry(QRect(at, QSize(420, 330)));
  return window;
}

TEST(MessageBoxTest, OpensOverTheWindowItBelongsTo) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  struct Row {
    const char* name;
    QPoint at;  // where the window was moved
    // What the window does before the box opens; the box is expected over the window when true.
    std::function<bool(QDialog& window)> state;
  };
  const Row rows[] = {
      {"moved to the top left",
       {10, 20},
       [](QDialog& w) {
         w.show();
         return true;
       }},
      {"moved to the bottom right", screen.bottomRight() - QPoint(430, 340),
       [](QDialog& w) {
         w.show();
         return true;
       }},
      {"hidden to the notification area",
       {10, 20},
       [](QDialog& w) {
         w.hide();
         return false;
       }},
      {"minimised",
       {10, 20},
       [](QDialog& w) {
         w.showMinimized();
         return false;
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::unique_ptr<QDialog> window(MainWindow(row.at));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const bool over_window = row.state(*window);
    const Shown shown = ShowBox(MB_YESNO);
    EXPECT_EQ(shown.result, IDNO);
    ExpectCentredOver(shown.box, over_window ? window->geometry() : screen);
    EXPECT_TRUE(!over_window || window->geometry().contains(shown.box));
  }
}

TEST(MessageBoxTest, OpensOverTheDialogRunningOverTheMainWindow) {
  std::unique_ptr<QDialog> window(MainWindow({10, 20}));
  window->show();
  QDialog dialog(window.get());
  dialog.setGeometry(330, 250, 300, 200);
  Shown shown;
  QTimer::singleShot(0, &dialog, [&] {
    shown = ShowBox(MB_OK);
    dialog.reject();
  });
  dialog.exec();
  ExpectCentredOver(shown.box, dialog.geometry());
  EXPECT_FALSE(window->geometry().contains(shown.box.center()));
}

TEST(MessageBoxTest, AWindowDestroyedUnderItsOpenBoxGivesTheAnswerThatChangesNothing) {
  struct Row {
    unsigned type;
    int answer;
  };
  for (const Row& row : {Row{MB_YESNO, IDNO}, Row{MB_OKCANCEL, IDCANCEL}, Row{MB_OK, IDOK}}) {
    SCOPED_TRACE(row.type);
    QPointer<QDialog> window = MainWindow({10, 20});
    window->show();
    const Shown shown = ShowBox(row.type, [&] { delete window; });
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(shown.result, row.answer);
  }
}

}  // namespace
}  // namespace vocabrix
