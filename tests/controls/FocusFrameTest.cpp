// The focus frame of the program's own controls, by their pixels: each control that takes the
// keyboard focus (by Tab, as a learner without the mouse moves) shows the one-pixel frame in the
// system's highlight colour along its edge, wholly, and loses it with the focus.
#include "controls/FocusFrame.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "PixelProbe.h"
#include "controls/BitmapEdit.h"
#include "controls/GridCtrl.h"
#include "controls/IconButton.h"
#include "platform/raster/SysColors.h"
#include "resources/ResourceIds.h"

namespace vocabrix {
namespace {

struct FramedControl {
  const char* name;
  // Makes the control in `window`; returns it and where its frame runs, in its coordinates.
  std::function<QWidget*(QWidget& window, QRect& frame)> make;
};

void PrintTo(const FramedControl& row, std::ostream* out) {
  *out << row.name;
}

const FramedControl kControls[] = {
    {"IconButton",
     [](QWidget& window, QRect& frame) {
       auto* button = new CIconButton(&window);
       button->setGeometry(10, 40, 60, 24);
       button->setText(QStringLiteral("下一页"));
       button->SetFaceColor(RGB(255, 255, 255));
       frame = QRect(1, 1, 58, 22);  // inside the one-pixel 3-D frame
       return button;
     }},
    {"BitmapEdit",
     [](QWidget& window, QRect& frame) {
       auto* box = new CBitmapEdit(&window);
       box->move(10, 40);
       EXPECT_TRUE(box->SetBackBitmap(IDB_SEARCH_BOX));
       box->setText(QStringLiteral("abandon"));
       frame = QRect(QPoint(0, 0), box->size());
       return box;
     }},
    {"GridCtrl",
     [](QWidget& window, QRect& frame) {
       auto* grid = new CGridCtrl(&window, 1);
       grid->setGeometry(10, 40, 220, 120);
       grid->SetColumnCount(2);
       grid->SetRowCount(4);
       for (int r = 1; r < 4; ++r) grid->SetItemText(r, 1, "word");
       frame = QRect(QPoint(0, 0), grid->viewport()->size())
                   .translated(grid->viewport()->mapTo(grid, QPoint(0, 0)));
       return grid;
     }},
};

class FocusFrameTest : public ::testing::TestWithParam<FramedControl> {};

// Every pixel along `frame` (logical coordinates) in the shot.
std::vector<QRgb> FramePixels(const QImage& shot, const QRect& frame) {
  const double ratio = shot.devicePixelRatio();
  std::vector<QRgb> pixels;
  auto at = [&](int x, int y) {
    pixels.push_back(shot.pixel(static_cast<int>(x * ratio), static_cast<int>(y * ratio)));
  };
  for (int x = frame.left(); x <= frame.right(); ++x) {
    at(x, frame.top());
    at(x, frame.bottom());
  }
  for (int y = frame.top(); y <= frame.bottom(); ++y) {
    at(frame.left(), y);
    at(frame.right(), y);
  }
  return pixels;
}

TEST_P(FocusFrameTest, TheControlWithTheKeyboardFocusShowsTheFrameAlongItsEdge) {
  QWidget window;
  window.resize(300, 200);
  auto* before = new QLineEdit(&window);  // where the focus is before Tab
  before->setGeometry(10, 5, 100, 20);
  QRect frame;
  QWidget* control = GetParam().make(window, frame);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  before->setFocus();
  const QRgb colour = test::ToRgb(GetSysColor(COLOR_HIGHLIGHT));
  ASSERT_EQ(FocusFrameColour(), GetSysColor(COLOR_HIGHLIGHT));

  const std::vector<QRgb> resting = FramePixels(test::Shot(*control), frame);
  EXPECT_NE(std::count(resting.begin(), resting.end(), colour),
            static_cast<std::ptrdiff_t>(resting.size()))
      << "a frame without the focus";

  QTest::keyClick(before, Qt::Key_Tab);
  ASSERT_TRUE(control->hasFocus()) << "Tab does not reach the control";
  const std::vector<QRgb> focused = FramePixels(test::Shot(*control), frame);
  EXPECT_EQ(std::count(focused.begin(), focused.end(), colour),
            static_cast<std::ptrdiff_t>(focused.size()))
      << "the frame is not whole";

  QTest::keyClick(control, Qt::Key_Tab);
  ASSERT_FALSE(control->hasFocus());
  EXPECT_EQ(FramePixels(test::Shot(*control), frame), resting) << "the frame stays";
}

INSTANTIATE_TEST_SUITE_P(Controls, FocusFrameTest, ::testing::ValuesIn(kControls),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vocabrix
