// The main window on a screen of device pixel ratio 2 (ctest runs this suite with
// QT_SCALE_FACTOR=2): the skin loaded once at the screen's scale, the caption drawn at the
// screen's resolution, and the window's size, shape and views in logical pixels.
#include <gtest/gtest.h>

#include <QTest>

#include "PixelProbe.h"
#include "shell/MainDlg.h"

namespace vocabrix {
namespace {

TEST(HighDensityMainDlgTest, SkinInBlocksCaptionSharpAndLayoutLogical) {
  if (!test::AtRatioTwo()) GTEST_SKIP() << "needs device pixel ratio 2 (QT_SCALE_FACTOR=2)";
  CMainDlg::Options options;
  options.opener = [](const std::string&, const OpenResult& result) {  // no browser from the timer
    result(true);
  };
  options.run_about = [](QWidget*) {};
  options.tray_available = [] { return true; };
  CMainDlg window(options);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_EQ(window.size(), QSize(720, 600));
  EXPECT_EQ(window.word_library_view()->geometry(), QRect(6, 30, 708, 544));
  EXPECT_FALSE(window.mask().contains(QPoint(0, 0)));
  EXPECT_TRUE(window.mask().contains(QPoint(6, 6)));

  const QImage skin = window.SkinImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(skin.size(), QSize(1440, 1200));
  EXPECT_EQ(skin.pixel(0, 0) & 0xFFFFFF, 0xFF00FFu);
  EXPECT_EQ(skin.pixel(1, 1) & 0xFFFFFF, 0xFF00FFu);
  // The frame's pieces are their pictures with each pixel a 2 x 2 block: the left and right
  // sides, the bottom band and the top band right of the caption.
  for (const QRect& piece : {QRect(0, 60, 12, 1080), QRect(1428, 60, 12, 1080),
                             QRect(0, 1148, 1440, 52), QRect(600, 0, 780, 50)}) {
    EXPECT_EQ(test::MixedBlocks(skin, piece), 0)
        << piece.x() << "," << piece.y() << " " << piece.width() << "x" << piece.height();
  }
  // The caption at (7, 6) is text at the screen's resolution.
  EXPECT_GT(test::MixedBlocks(skin, QRect(14, 12, 300, 36)), 50);
}

}  // namespace
}  // namespace vocabrix
