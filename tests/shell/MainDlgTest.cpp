// The main window on the offscreen platform: geometry, shape, drag strip, keys, tabs, hiding to
// the notification area, the website timer, the tray icon's clicks, the caption band's menu, the
// window manager's close and the exit question. The clock, the opener and the About box are the
// test's; no browser or mail program is started. tray_session.py meets the same on real X
// desktops with each kind of notification area.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <ctime>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "controls/IconButton.h"
#include "platform/desktop/PopupMenu.h"
#include "platform/raster/Gdi.h"
#include "platform/raster/GdiRegion.h"
#include "resources/Menus.h"
#include "shell/MainDlg.h"
#include "shell/TrayArea.h"
#include "shell/TrayIcon.h"

namespace vocabrix {
namespace {

class MainDlgTest : public ::testing::Test {
 protected:
  CMainDlg::Options Options() {
    CMainDlg::Options options;
    options.program_dir = "/opt/vocabrix/";
    options.clock = [this] { return now_; };
    options.opener = [this](const std::string& address, const OpenResult& result) {
      opened_.push_back(address);
      if (result) result(true);
    };
    options.run_about = [this](QWidget*) { ++abouts_; };
    options.tray_available = [this] { return tray_available_; };
    return options;
  }

  std::time_t now_ = 1'000'000;
  std::vector<std::string> opened_;
  int abouts_ = 0;
  bool tray_available_ = true;
};

TEST_F(MainDlgTest, OpensCentredAt720By600WithTheWordLibraryShown) {
  CMainDlg window(Options());
  window.show();
  EXPECT_EQ(window.size(), QSize(720, 600));
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_LE(std::abs(window.geometry().center().x() - screen.center().x()), 1);
  EXPECT_LE(std::abs(window.geometry().center().y() - screen.center().y()), 1);
  EXPECT_TRUE(window.word_library_view()->isVisible());
  EXPECT_FALSE(window.study_view()->isVisible());
  // The views fill the frame inside the skin; the placement saved at start is the top-left one.
  EXPECT_EQ(window.word_library_view()->geometry(), QRect(6, 30, 708, 544));
  EXPECT_EQ(window.saved_placement(), QRect(0, 0, 720, 600));
  EXPECT_TRUE(window.skin_loaded());
  EXPECT_EQ(window.button(IDC_TAB_STUDY)->geometry(), QRect(98, 575, 70, 20));
  EXPECT_EQ(window.button(IDC_HIDE_TO_TRAY)->geometry(), QRect(696, 6, 19, 17));
}

TEST_F(MainDlgTest, OnlyMagentaPixelsOfTheCornerSquaresAreCutFromTheShape) {
  BackBuffer skin(40, 30);
  RECT all{0, 0, 40, 30};
  GdiOwner<HBRUSH> white(CreateSolidBrush(RGB(255, 255, 255)));
  FillRect(skin.dc(), &all, white.handle());
  for (const POINT p : {POINT{0, 0}, POINT{4, 4}, POINT{39, 0}, POINT{0, 29}, POINT{35, 25},
                        POINT{6, 6}, POINT{5, 0}}) {
    SetPixel(skin.dc(), p.x, p.y, RGB(255, 0, 255));
  }
  GdiOwner<HRGN> shape(CMainDlg::ShapeFromSkin(skin.dc(), 40, 30));
  struct Case {
    POINT point;
    bool inside;
  };
  const Case cases[] = {
      {{0, 0}, false},  {{4, 4}, false},   {{39, 0}, false},
      {{0, 29}, false}, {{35, 25}, false},  // the bottom-right square starts at (35, 25)
      {{6, 6}, true},                       // magenta outside the corner squares stays
      {{5, 0}, true},   {{1, 0}, true},    {{39, 29}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PtInRegion(shape.handle(), c.point.x, c.point.y), c.inside)
        << c.point.x << "," << c.point.y;
  }

  // The program's own skin is cut at its outermost corner pixels.
  CMainDlg window(Options());
  window.show();
  const QImage image = window.SkinImage();
  EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0xFF00FFu);
  EXPECT_FALSE(window.mask().contains(QPoint(0, 0)));
  EXPECT_FALSE(window.mask().contains(QPoint(719, 599)));
  EXPECT_TRUE(window.mask().contains(QPoint(6, 6)));
  EXPECT_TRUE(window.mask().contains(QPoint(360, 300)));
}

TEST_F(MainDlgTest, TheDragStripEndsAbove25) {
  struct Case {
    int x, y;
    bool inside;
  };
  const Case cases[] = {{1, 1, true},    {100, 24, true}, {100, 25, false}, {0, 10, false},
                        {100, 0, false}, {717, 10, true}, {718, 10, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(CMainDlg::InDragStrip(QPoint(c.x, c.y), 720), c.inside) << c.x << "," << c.y;
  }

  // Dragged by hand (the offscreen platform has no window manager to move it).
  CMainDlg window(Options());
  window.show();
  const QPoint start = window.pos();
  QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(100, 25));
  QTest::mouseMove(&window, QPoint(140, 45));
  QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(140, 45));
  EXPECT_EQ(window.pos(), start);
  QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(100, 24));
  QMouseEvent move(QEvent::MouseMove, QPointF(140, 44), window.mapToGlobal(QPointF(140, 44)),
                   Qt::NoButton, Qt::LeftButton, {});
  QApplication::sendEvent(&window, &move);
  QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(140, 44));
  EXPECT_EQ(window.pos(), start + QPoint(40, 20));
}

TEST_F(MainDlgTest, EnterAndEscapeDoNotClose) {
  CMainDlg window(Options());
  window.show();
  for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
    QTest::keyClick(&window, key);
    EXPECT_TRUE(window.isVisible()) << key;
  }
  EXPECT_NE(TrayIconObject(), nullptr);
}

TEST_F(MainDlgTest, TabsSwitchTheViewsAndHidingKeepsTheOneShown) {
  CMainDlg window(Options());
  window.show();
  QTest::mouseClick(window.button(IDC_TAB_STUDY), Qt::LeftButton);
  EXPECT_FALSE(window.word_library_view()->isVisible());
  EXPECT_TRUE(window.study_view()->isVisible());

  window.move(50, 40);
  QTest::mouseClick(window.button(IDC_HIDE_TO_TRAY), Qt::LeftButton);
  EXPECT_FALSE(window.isVisible());
  EXPECT_NE(TrayIconObject(), nullptr);
  window.RestoreFromTray();
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.pos(), QPoint(50, 40));
  EXPECT_TRUE(window.study_view()->isVisible());
  EXPECT_FALSE(window.word_library_view()->isVisible());

  QTest::mouseClick(window.button(IDC_TAB_WORD_LIBRARY), Qt::LeftButton);
  EXPECT_TRUE(window.word_library_view()->isVisible());
  EXPECT_FALSE(window.study_view()->isVisible());
  EXPECT_TRUE(opened_.empty());
  QTest::mouseClick(window.button(IDC_TAB_SPONSOR), Qt::LeftButton);
  EXPECT_EQ(opened_.size(), 1u);
}

TEST_F(MainDlgTest, WithoutANotificationAreaHidingMinimises) {
  tray_available_ = false;
  CMainDlg window(Options());
  window.show();
  window.HideToTray();
  EXPECT_TRUE(window.isMinimized());
  EXPECT_TRUE(window.isVisible());
}

TEST_F(MainDlgTest, TheWebsiteOpensAtTheFirstTickThenOnlyAfterSixHoursBetweenTicks) {
  CMainDlg window(Options());
  struct Tick {
    std::time_t now;
    bool opens;
  };
  const Tick ticks[] = {
      {1'000'000, true},            // the first tick: the last opening is the epoch
      {1'000'010, false},           // ten seconds later
      {1'000'010 + 21'599, false},  // just under six hours after the last tick
      {1'000'010 + 21'599 + 21'600, true},
      {1'000'010 + 21'599 + 21'610, false},
  };
  std::size_t expected = 0;
  for (const Tick& tick : ticks) {
    now_ = tick.now;
    window.OnWebsiteTimer();
    if (tick.opens) ++expected;
    EXPECT_EQ(opened_.size(), expected) << tick.now;
  }
  EXPECT_EQ(opened_.front(), "file:///opt/vocabrix/help.html");
}

unsigned g_menu_shown = 0;
unsigned g_menu_choice = 0;
QPoint g_menu_point;
unsigned ChooseFromMenu(const CPopupMenu& menu, QPoint screen_point) {
  g_menu_shown = static_cast<unsigned>(menu.entries().size());
  g_menu_point = screen_point;
  return g_menu_choice;
}

TEST_F(MainDlgTest, HidingToTheTrayDoesNotEndTheModalRun) {
  // Regression: the window ran in QDialog::exec(), whose loop ends whenever the dialog is
  // hidden, so hiding the window to the notification area ended the program.
  test::MessageRecorder yes(IDYES);
  CMainDlg window(Options());
  bool hidden_while_running = false;
  QTimer::singleShot(0, &window, [&] {
    window.HideToTray();
    QTimer::singleShot(50, &window, [&] {
      hidden_while_running = !window.isVisible();
      window.RestoreFromTray();
      window.ConfirmExit();
    });
  });
  EXPECT_EQ(window.RunModal(), QDialog::Rejected);
  EXPECT_TRUE(hidden_while_running);
  EXPECT_EQ(yes.messages().size(), 1u) << "it ended through the exit question";
}

TEST_F(MainDlgTest, TrayClicksRestoreOrShowTheMenu) {
  const MenuChooser previous = SetMenuChooser(ChooseFromMenu);
  CMainDlg window(Options());
  window.show();
  window.move(80, 70);
  window.HideToTray();
  CTrayArea* tray = TrayIconObject();
  ASSERT_NE(tray, nullptr);
  // The icon names the program as the window does.
  EXPECT_EQ(tray->toolTip(), QStringLiteral("Vocabrix英语"));
  EXPECT_EQ(tray->toolTip(), window.windowTitle());

  // The middle button does nothing.
  g_menu_shown = 0;
  emit tray->Activated(QSystemTrayIcon::MiddleClick, QPoint());
  QCoreApplication::processEvents();
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(g_menu_shown, 0u);

  // The context click shows the tray menu while the window is hidden, where the click says (a
  // panel's icon at the top right); its About works hidden.
  g_menu_choice = ID_TRAY_ABOUT;
  emit tray->Activated(QSystemTrayIcon::Context, QPoint(612, 5));
  QCoreApplication::processEvents();
  EXPECT_EQ(g_menu_shown, LoadMenuPopup(IDR_MENUS, 0).size());
  EXPECT_EQ(g_menu_point, QPoint(612, 5));
  EXPECT_EQ(abouts_, 1);
  EXPECT_FALSE(window.isVisible());

  // A double click, or a single click (all a StatusNotifierItem host sends), brings it back
  // where it was; a single click while it is shown leaves it shown where it is.
  for (const QSystemTrayIcon::ActivationReason reason :
       {QSystemTrayIcon::DoubleClick, QSystemTrayIcon::Trigger}) {
    window.HideToTray();
    emit tray->Activated(reason, QPoint());
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.isVisible()) << reason;
    EXPECT_EQ(window.pos(), QPoint(80, 70)) << reason;
  }
  window.move(90, 90);
  emit tray->Activated(QSystemTrayIcon::Trigger, QPoint());
  QCoreApplication::processEvents();
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.pos(), QPoint(90, 90));
  SetMenuChooser(previous);
}

TEST_F(MainDlgTest, ARightClickOnTheCaptionBandShowsTheTrayMenu) {
  // Without a notification area this is the way to About and to the exit.
  tray_available_ = false;
  const MenuChooser previous = SetMenuChooser(ChooseFromMenu);
  g_menu_choice = ID_TRAY_ABOUT;
  CMainDlg window(Options());
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  struct Case {
    QPoint at;
    Qt::MouseButton button;
    bool menu;
  };
  const Case cases[] = {
      {{200, 12}, Qt::RightButton, true},   {{100, 24}, Qt::RightButton, true},
      {{705, 14}, Qt::RightButton, true},  // on the hide button, inside the band
      {{100, 25}, Qt::RightButton, false},  {{200, 300}, Qt::RightButton, false},  // the view's own
      {{200, 12}, Qt::MiddleButton, false},
  };
  for (const Case& c : cases) {
    g_menu_shown = 0;
    // Through the window, as the platform delivers it: Qt makes the context menu event.
    QTest::mouseClick(window.windowHandle(), c.button, {}, c.at);
    QCoreApplication::processEvents();
    EXPECT_EQ(g_menu_shown != 0, c.menu) << c.at.x() << "," << c.at.y();
  }
  EXPECT_EQ(abouts_, 3);
  SetMenuChooser(previous);
}

TEST_F(MainDlgTest, TheWindowManagersCloseHidesToTheTrayOrAsksTheExitQuestion) {
  // The close request as a window manager's arrives: through the platform window.
  CMainDlg window(Options());
  window.show();
  {
    test::MessageRecorder yes(IDYES);
    window.windowHandle()->close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(yes.messages().empty()) << "hidden to the notification area, nothing asked";
  }
  window.RestoreFromTray();
  tray_available_ = false;
  {
    test::MessageRecorder no(IDNO);
    window.windowHandle()->close();
    ASSERT_EQ(no.messages().size(), 1u);
    EXPECT_EQ(no.messages()[0].text, "你确定要退出【Vocabrix英语】?");
    EXPECT_TRUE(window.isVisible());
    EXPECT_NE(TrayIconObject(), nullptr);
  }
  {
    test::MessageRecorder yes(IDYES);
    window.windowHandle()->close();
    EXPECT_EQ(yes.messages().size(), 1u);
  }
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.result(), QDialog::Rejected);
  EXPECT_EQ(TrayIconObject(), nullptr);
}

// Chooses `command` from the tray menu through a context click on the icon.
void ChooseFromTrayMenu(unsigned command) {
  const MenuChooser previous = SetMenuChooser(ChooseFromMenu);
  g_menu_choice = command;
  CTrayArea* tray = TrayIconObject();
  ASSERT_NE(tray, nullptr);
  emit tray->Activated(QSystemTrayIcon::Context, QPoint());
  QCoreApplication::processEvents();
  SetMenuChooser(previous);
}

// A window minimised by the task bar after it was last hidden and moved: a click on the icon, or
// the desktop's launcher, brings it back where it was, not where it was last hidden. A hidden
// window comes back where it was hidden.
TEST_F(MainDlgTest, AMinimisedWindowComesBackWhereItWasNotWhereItWasLastHidden) {
  struct Row {
    const char* name;
    std::function<void(CMainDlg&)> present;
  };
  const Row rows[] = {
      {"a click on the icon",
       [](CMainDlg&) {
         emit TrayIconObject()->Activated(QSystemTrayIcon::Trigger, QPoint());
         QCoreApplication::processEvents();
       }},
      {"the launcher", [](CMainDlg& window) { window.Present(); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CMainDlg window(Options());
    window.show();
    window.move(80, 70);
    window.HideToTray();
    row.present(window);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.pos(), QPoint(80, 70));
    window.move(300, 120);
    window.showMinimized();
    row.present(window);
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.pos(), QPoint(300, 120));
  }
}

TEST_F(MainDlgTest, ADoubleClickBeforeAnyHidingRestoresTheStartPlacement) {
  CMainDlg window(Options());
  window.show();
  emit TrayIconObject()->Activated(QSystemTrayIcon::DoubleClick, QPoint());
  window.move(30, 30);  // the activation is queued: it comes after this
  QCoreApplication::processEvents();
  EXPECT_EQ(window.geometry(), QRect(0, 0, 720, 600));
}

// A double click on the icon waits in the queue while the learner leaves by the exit question:
// once the icon has gone, the click must not bring the window back.
TEST_F(MainDlgTest, AnActivationThatWaitedForARemovedIconIsDropped) {
  CMainDlg window(Options());
  window.show();
  tray_available_ = false;  // the window manager's close asks the exit question
  emit TrayIconObject()->Activated(QSystemTrayIcon::DoubleClick, QPoint());
  {
    test::MessageRecorder yes(IDYES);
    window.windowHandle()->close();
    ASSERT_EQ(yes.messages().size(), 1u);
  }
  QCoreApplication::processEvents();
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.result(), QDialog::Rejected);
}

TEST_F(MainDlgTest, TheExitQuestion) {
  CMainDlg window(Options());
  window.show();
  {
    test::MessageRecorder no(IDNO);
    ChooseFromTrayMenu(ID_TRAY_EXIT);
    ASSERT_EQ(no.messages().size(), 1u);
    EXPECT_EQ(no.messages()[0].text, "你确定要退出【Vocabrix英语】?");
    EXPECT_EQ(no.messages()[0].type, static_cast<unsigned>(MB_YESNO));
  }
  EXPECT_TRUE(window.isVisible());
  EXPECT_NE(TrayIconObject(), nullptr);
  {
    test::MessageRecorder yes(IDYES);
    ChooseFromTrayMenu(ID_TRAY_EXIT);
  }
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.result(), QDialog::Rejected);
  EXPECT_EQ(TrayIconObject(), nullptr);
}

TEST_F(MainDlgTest, TrayMenuCommands) {
  CMainDlg window(Options());
  for (unsigned command : {ID_TRAY_WEBSITE, ID_TRAY_VOICE_DOWNLOAD}) ChooseFromTrayMenu(command);
  EXPECT_EQ(opened_.size(), 2u);
  ChooseFromTrayMenu(ID_TRAY_FEEDBACK);
  ASSERT_EQ(opened_.size(), 3u);
  EXPECT_EQ(opened_[2].rfind("mailto:", 0), 0u);
  ChooseFromTrayMenu(0);  // the menu closed without a choice
  EXPECT_EQ(opened_.size(), 3u);
}

}  // namespace
}  // namespace vocabrix
