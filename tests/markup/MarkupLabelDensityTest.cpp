// The display control on a screen of device pixel ratio 2 (ctest runs this suite with
// QT_SCALE_FACTOR=2): its picture has the screen's pixels, text drawn at that resolution, while
// every figure of its layout stays in logical pixels.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QWidget>
#include <cstring>

#include "PixelProbe.h"
#include "markup/MarkupLabel.h"

namespace vocabrix {
namespace {

constexpr COLORREF kFrame = RGB(128, 128, 128);
constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kGrey = qRgb(128, 128, 128);

TEST(HighDensityLabelTest, TextHasTheScreensPixelsAndTheLayoutStaysLogical) {
  if (!test::AtRatioTwo()) GTEST_SKIP() << "needs device pixel ratio 2 (QT_SCALE_FACTOR=2)";
  QWidget parent;
  parent.resize(300, 120);
  parent.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
  const char* text = "<b>abandon</b><br>vt. 放弃, 抛弃, 遗弃";
  auto* label = new CMarkupLabel(&parent, 0, text);
  label->setGeometry(10, 10, 240, 80);
  LOGFONT lf;
  lf.lfHeight = -12;
  lf.lfWeight = FW_NORMAL;
  std::strcpy(lf.lfFaceName, "宋体");
  const GdiOwner<HFONT> font(CreateFontIndirect(&lf));
  label->SetFont(font.handle());
  label->SetBackgroundColor(RGB(255, 255, 255));
  label->SetFrameColor(kFrame, 1, 1);
  label->show();
  label->repaint();

  const QImage shot = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shot.size(), QSize(480, 160));
  EXPECT_EQ(label->grab().devicePixelRatio(), 2.0);

  // The layout is what a surface of ratio 1 gives: the same measure of the same markup.
  const SIZE measured = label->content_size();
  BackBuffer logical(240, 80);
  EXPECT_EQ(label->renderer().Measure(logical.dc(), text).cx, measured.cx);
  EXPECT_EQ(label->renderer().Measure(logical.dc(), text).cy, measured.cy);

  // The one-pixel frame is two pixels of the screen, the white inside begins after them.
  for (const QPoint at : {QPoint(0, 0), QPoint(1, 1), QPoint(479, 80), QPoint(478, 159)}) {
    EXPECT_EQ(shot.pixel(at), kGrey) << at.x() << "," << at.y();
  }
  EXPECT_EQ(shot.pixel(2, 2), kWhite);
  EXPECT_EQ(shot.pixel(477, 157), kWhite);

  // The text lies within its logical block and has edges finer than a logical pixel: many of
  // its 2 x 2 blocks hold more than one colour, which an enlarged picture never does.
  const QRect ink = test::InkBox(shot.copy(2, 2, 476, 156), kWhite).translated(2, 2);
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_LT(ink.right(), 2 * measured.cx);
  EXPECT_LT(ink.bottom(), 2 * measured.cy);
  EXPECT_GT(test::MixedBlocks(shot, ink), 50);
}

}  // namespace
}  // namespace vocabrix
