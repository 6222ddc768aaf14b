// The image button on a screen of device pixel ratio 2 (ctest runs this suite with
// QT_SCALE_FACTOR=2): its icons loaded once at the screen's scale, the derived resting icon made
// at that scale too, and the caption drawn at the screen's resolution.
#include <memory>

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include "PixelProbe.h"
#include "controls/IconButton.h"
#include "platform/raster/GbkQt.h"
#include "platform/raster/GdiResource.h"

namespace vocabrix {
namespace {

constexpr int kIconId = 9002;  // test resource: 16 x 16, an opaque blue 8 x 8 square in the middle
constexpr COLORREF kFace = RGB(250, 250, 210);

TEST(HighDensityIconButtonTest, IconsAreLoadedAtTheScreensScaleAndTheCaptionIsSharp) {
  if (!test::AtRatioTwo()) GTEST_SKIP() << "needs device pixel ratio 2 (QT_SCALE_FACTOR=2)";
  const GdiOwner<HICON> loaded(LoadIconImage(kIconId, 0, 0, LR_DEFAULTCOLOR));
  const IconInfo info(loaded);
  ASSERT_TRUE(info.ok());
  EXPECT_EQ(info.x_hotspot, 8);
  EXPECT_EQ(GetBitmapScale(info.colour), 2);

  QWidget parent;
  parent.resize(200, 100);
  parent.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
  const auto button = std::make_unique<CIconButton>(&parent, BS_PUSHBUTTON);
  button->setGeometry(10, 5, 90, 24);
  button->setText(GbkToQString("词库"));
  button->SetFaceColor(kFace);
  ASSERT_EQ(button->SetIcons(kIconId, CIconButton::IconAutoDarker), CIconButton::Result::kOk);
  EXPECT_EQ(button->IconSize(0).cx, 16);
  EXPECT_EQ(button->IconSize(1).cx, 16);
  button->show();

  // Resting, the darker icon: its 8 x 8 square is 16 x 16 pixels, 3 + 4 logical pixels in.
  const QImage shot = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shot.size(), QSize(180, 48));
  const QRgb darker = qRgb(0, 0, 191);
  const QRect square =
      test::BoxWhere(shot, [&](int x, int y) { return shot.pixel(x, y) == darker; });
  EXPECT_EQ(square, QRect(2 * 7, 2 * 8, 16, 16));
  EXPECT_EQ(test::MixedBlocks(shot, square), 0);

  // The caption beside it: drawn at the screen's resolution.
  const QRect caption = test::InkBox(shot.copy(2 * 20, 2, 180 - 2 * 21, 44), test::ToRgb(kFace));
  ASSERT_FALSE(caption.isEmpty());
  EXPECT_GT(test::MixedBlocks(shot, caption.translated(2 * 20, 2)), 10);

  // Hot, the loaded icon itself, in the same place.
  QMouseEvent move(QEvent::MouseMove, QPointF(45, 12), button->mapToGlobal(QPointF(45, 12)),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(button.get(), &move);
  const QImage hot = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(test::BoxWhere(hot, [&](int x, int y) { return hot.pixel(x, y) == qRgb(0, 0, 255); }),
            square);
}

}  // namespace
}  // namespace vocabrix
