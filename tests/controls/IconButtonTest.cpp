// CIconButton: icon and caption placement, the look of each state (icon, frame, text colour),
// hover rules, check-box mode, colour resets, icon ownership and derived icons,
// the parent background, and where the focus goes when the button is disabled.
#include "controls/IconButton.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include "platform/raster/GbkQt.h"
#include "platform/raster/GdiObjects.h"
#include "platform/raster/GdiResource.h"
#include "platform/raster/SysColors.h"

namespace vocabrix {
namespace {

constexpr int kWidth = 60;
constexpr int kHeight = 24;
// With a 60 x 24 button, a centred 16-pixel icon sits at ((60 - 16) / 2, (24 - 16) / 2) = (22, 4).
constexpr int kIconSize = 16;
// Pure red for the hot icon and pure blue for the resting one. Neither is the face or a frame
// colour, so BoxOf finds each icon alone.
constexpr COLORREF kHotIcon = RGB(255, 0, 0);
constexpr COLORREF kRestingIcon = RGB(0, 0, 255);
constexpr COLORREF kFace = RGB(250, 250, 210);
// The two text colours differ in which of red and green is larger, and CaptionTint relies on this.
constexpr COLORREF kHotText = RGB(0, 160, 0);
constexpr COLORREF kNormalText = RGB(160, 0, 160);
constexpr int kIconId = 9002;  // test resource: 16 x 16, an opaque blue 8 x 8 square in the middle

// Every pixel is the one opaque colour. The size defaults to 16, and the derived-icon test uses
// 10.
HICON SolidIcon(COLORREF colour, int size = kIconSize) {
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
  return CreateIconFromImage(image, 0, 0);
}

// Alpha is dropped, so a pixel compares directly with RGB() constants.
COLORREF ColourAt(const QImage& image, int x, int y) {
  const QRgb p = image.pixel(x, y);
  return RGB(qRed(p), qGreen(p), qBlue(p));
}

// The smallest rectangle holding every pixel of the colour; empty when there is none.
QRect BoxOf(const QImage& image, COLORREF colour) {
  // A null QRect united with another gives the other, so the first matching pixel starts the box.
  QRect box;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (ColourAt(image, x, y) == colour) box |= QRect(x, y, 1, 1);
    }
  }
  return box;
}

// The box of the caption's ink: pixels that are neither face, frame nor either icon colour.
QRect InkBox(const QImage& image) {
  QRect box;
  // The loops skip the outermost ring of pixels, so a frame on the button's edge never counts as
  // ink.
  for (int y = 1; y < image.height() - 1; ++y) {
    for (int x = 1; x < image.width() - 1; ++x) {
      const COLORREF c = ColourAt(image, x, y);
      // Any pixel that is not the face or an icon colour counts, including glyph edges blended
      // with the face.
      if (c != kFace && c != kHotIcon && c != kRestingIcon) box |= QRect(x, y, 1, 1);
    }
  }
  return box;
}

// Which of the two text colours the caption is drawn in, from its ink: glyph edges are blended
// with the face, but on the way from the face to kHotText green stays above red, and on the way
// to kNormalText red stays above green. 0 when there is no ink or it mixes both.
COLORREF CaptionTint(const QImage& image) {
  const QRect ink = InkBox(image);
  int green = 0;
  int red = 0;
  for (int y = ink.top(); y <= ink.bottom(); ++y) {
    for (int x = ink.left(); x <= ink.right(); ++x) {
      const COLORREF c = ColourAt(image, x, y);
      // The ink box also holds face pixels between the strokes. These are skipped so that they do
      // not count as red.
      if (c == kFace) continue;
      (GetGValue(c) > GetRValue(c) ? green : red) += 1;
    }
  }
  if (green > 0 && red == 0) return kHotText;
  if (red > 0 && green == 0) return kNormalText;
  // Also returned when the two counts are mixed, so a caption in a third colour does not match
  // either text colour.
  return 0;
}

class IconButtonTest : public ::testing::Test {
 protected:
  IconButtonTest() {
    parent_.resize(200, 100);
    // Shown first, so every button made later is shown on a visible parent and can be grabbed.
    parent_.show();
  }
  // Puts back the system colours that the state-colour reset test changes, so later tests see the
  // usual ones.
  ~IconButtonTest() override { ResetSysColors(); }

  // A button at (10, 5) of the parent, with the test's face and text colours.
  CIconButton& Make(WindowStyle style = BS_PUSHBUTTON | WS_TABSTOP, const char* caption = "") {
    // Replacing the pointer destroys the previous button, so each row of a table test gets a fresh
    // one. `button_` is declared after `parent_` and so is destroyed before it.
    button_ = std::make_unique<CIconButton>(&parent_, style);
    button_->setGeometry(10, 5, kWidth, kHeight);
    button_->setText(GbkToQString(caption));
    button_->SetFaceColor(kFace);
    button_->SetStateColor(CIconButton::HotText, kHotText, false);
    button_->SetStateColor(CIconButton::NormalText, kNormalText, false);
    // The focus text uses the same colour as normal text, so a focused caption still reads as
    // kNormalText.
    button_->SetStateColor(CIconButton::FocusText, kNormalText, false);
    button_->show();
    return *button_;
  }
  CIconButton& MakeWithIcons(WindowStyle style, const char* caption, bool resting = true) {
    CIconButton& b = Make(style, caption);
    // With `resting` false, nullptr is passed for the resting icon, leaving the button with only a
    // hot icon.
    EXPECT_EQ(b.SetIconHandles(SolidIcon(kHotIcon), resting ? SolidIcon(kRestingIcon) : nullptr),
              CIconButton::Result::kOk);
    return b;
  }

  // A mouse move straight to the button with the given buttons held.
  void Move(QPoint at, Qt::MouseButtons held = Qt::NoButton) {
    // Built by hand so the held buttons can be set, and sent straight to the button whatever lies
    // over it.
    QMouseEvent move(QEvent::MouseMove, at, button_->mapToGlobal(at), Qt::NoButton, held,
                     Qt::NoModifier);
    QApplication::sendEvent(button_.get(), &move);
  }
  // The centre, (30, 12), is well inside the frame.
  void Hover() { Move(QPoint(kWidth / 2, kHeight / 2)); }
  QImage Shot() const { return button_->grab().toImage(); }

  QWidget parent_;
  std::unique_ptr<CIconButton> button_;
};

TEST_F(IconButtonTest, IconSitsThreePixelsInBesideACaptionAndCentredWithoutOne) {
  struct Row {
    const char* name;
    const char* caption;
    QRect icon;
  };
  const Row rows[] = {
      {"no caption", "", QRect((kWidth - 16) / 2, (kHeight - 16) / 2, 16, 16)},
      {"caption", "Go", QRect(3, (kHeight - 16) / 2, 16, 16)},
  };
  for (const Row& row : rows) {
    MakeWithIcons(BS_PUSHBUTTON, row.caption, false);
    const QImage shot = Shot();
    EXPECT_EQ(BoxOf(shot, kHotIcon), row.icon) << row.name;
    const QRect ink = InkBox(shot);
    if (*row.caption == '\0') {
      EXPECT_TRUE(ink.isEmpty()) << row.name;
    } else {
      // The text is centred in what the icon leaves: from 3 + 16 to the right edge.
      EXPECT_GE(ink.left(), 19) << row.name;
      // The text is centred in 19 to 60, so about x 39, within 2 pixels.
      EXPECT_NEAR(ink.center().x(), (19 + kWidth) / 2, 2) << row.name;
      EXPECT_NEAR(ink.center().y(), kHeight / 2, 3) << row.name;
    }
  }
}

TEST_F(IconButtonTest, PressingMovesIconAndCaptionInPushButtonModeOnly) {
  struct Row {
    const char* name;
    WindowStyle style;
    QPoint shift;
  };
  const Row rows[] = {
      {"push button", BS_PUSHBUTTON, QPoint(1, 1)},
      {"check button", BS_AUTOCHECKBOX, QPoint(0, 0)},
  };
  for (const Row& row : rows) {
    MakeWithIcons(row.style, "Go", false);
    const QImage resting = Shot();
    // The press is at (55, 19), inside the button but away from the icon and the caption.
    QTest::mousePress(button_.get(), Qt::LeftButton, {}, QPoint(kWidth - 5, kHeight - 5));
    ASSERT_TRUE(button_->isDown()) << row.name;
    const QImage pressed = Shot();
    QTest::mouseRelease(button_.get(), Qt::LeftButton, {}, QPoint(kWidth - 5, kHeight - 5));
    // A push button shifts its contents by one pixel right and down while pressed. A check button
    // does not move them.
    EXPECT_EQ(BoxOf(pressed, kHotIcon), BoxOf(resting, kHotIcon).translated(row.shift)) << row.name;
    EXPECT_EQ(InkBox(pressed), InkBox(resting).translated(row.shift)) << row.name;
    // Pressed in either mode: the sunken frame.
    EXPECT_EQ(ColourAt(pressed, 0, 0), GetSysColor(COLOR_BTNSHADOW)) << row.name;
    EXPECT_EQ(ColourAt(pressed, kWidth - 1, kHeight - 1), GetSysColor(COLOR_BTNHIGHLIGHT))
        << row.name;
  }
}

// Icon, frame and text colour per state: a check button shows its state, not the hover.
TEST_F(IconButtonTest, EachStateShowsItsIconFrameAndTextColour) {
  // Raised means light on the top and left and shadow on the bottom and right. Sunken swaps the
  // two, and kNone leaves all four edges the face.
  enum Frame { kNone, kRaised, kSunken };
  struct Row {
    const char* name;
    WindowStyle style;
    bool checked;
    bool hover;
    COLORREF icon;
    Frame frame;
    COLORREF text;
  };
  const Row rows[] = {
      {"push, resting", BS_PUSHBUTTON, false, false, kRestingIcon, kNone, kNormalText},
      {"push, hot", BS_PUSHBUTTON, false, true, kHotIcon, kRaised, kHotText},
      {"check, unchecked", BS_AUTOCHECKBOX, false, false, kRestingIcon, kNone, kNormalText},
      {"check, unchecked, hot", BS_AUTOCHECKBOX, false, true, kRestingIcon, kRaised, kHotText},
      {"check, checked", BS_AUTOCHECKBOX, true, false, kHotIcon, kSunken, kHotText},
      {"check, checked, hot", BS_AUTOCHECKBOX, true, true, kHotIcon, kSunken, kHotText},
  };
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  for (const Row& row : rows) {
    MakeWithIcons(row.style, "Go");
    // Pushing with false, as Make does for its colours. In push mode the call leaves the button
    // unchecked anyway.
    button_->SetChecked(row.checked ? 1 : 0, false);
    if (row.hover) Hover();
    const QImage shot = Shot();
    // A whole 16 x 16 box of the expected colour shows that this icon, and not the other, was
    // drawn.
    EXPECT_EQ(BoxOf(shot, row.icon).size(), QSize(16, 16)) << row.name;
    const COLORREF top_left = row.frame == kNone ? kFace : row.frame == kRaised ? light : shadow;
    const COLORREF bottom_right = row.frame == kNone     ? kFace
                                  : row.frame == kRaised ? shadow
                                                         : light;
    // The four samples sit mid-edge, away from the corners where the raised and sunken colours
    // meet.
    EXPECT_EQ(ColourAt(shot, 0, kHeight / 2), top_left) << row.name;
    EXPECT_EQ(ColourAt(shot, kWidth / 2, 0), top_left) << row.name;
    EXPECT_EQ(ColourAt(shot, kWidth - 1, kHeight / 2), bottom_right) << row.name;
    EXPECT_EQ(ColourAt(shot, kWidth / 2, kHeight - 1), bottom_right) << row.name;
    EXPECT_EQ(CaptionTint(shot), row.text) << row.name;
  }
}

TEST_F(IconButtonTest, WithoutARestingIconTheHotIconShowsInEveryState) {
  // Without a resting icon, the hot icon stands in when resting, when hot and when checked.
  MakeWithIcons(BS_AUTOCHECKBOX, "", false);
  EXPECT_EQ(BoxOf(Shot(), kHotIcon).size(), QSize(16, 16));
  Hover();
  EXPECT_EQ(BoxOf(Shot(), kHotIcon).size(), QSize(16, 16));
  button_->SetChecked(1, false);
  EXPECT_EQ(BoxOf(Shot(), kHotIcon).size(), QSize(16, 16));
}

TEST_F(IconButtonTest, DisabledButtonEmbossesIconAndCaption) {
  MakeWithIcons(BS_PUSHBUTTON, "Go");
  button_->setEnabled(false);
  const QImage shot = Shot();
  // Neither icon colour appears: the disabled icon is drawn in other colours.
  EXPECT_TRUE(BoxOf(shot, kHotIcon).isEmpty());
  EXPECT_TRUE(BoxOf(shot, kRestingIcon).isEmpty());
  // The embossed caption is drawn in the light and the shadow colour, both grays: none of its
  // ink leans to either text colour.
  const QRect ink = InkBox(shot);
  ASSERT_FALSE(ink.isEmpty());
  for (int y = ink.top(); y <= ink.bottom(); ++y) {
    for (int x = ink.left(); x <= ink.right(); ++x) {
      const COLORREF c = ColourAt(shot, x, y);
      // The face (250, 250, 210) also has red equal to green, so face pixels inside the box pass
      // this check too.
      EXPECT_EQ(GetRValue(c), GetGValue(c)) << x << ", " << y;
    }
  }
  EXPECT_FALSE(BoxOf(shot, GetSysColor(COLOR_3DSHADOW)).isEmpty());
}

TEST_F(IconButtonTest, MovingOntoTheButtonWithTheLeftButtonHeldDoesNotMakeItHot) {
  MakeWithIcons(BS_PUSHBUTTON, "Go");
  // The pointer arrives with the left button already held, as in a drag from elsewhere, so the
  // button stays cold and frameless.
  Move(QPoint(5, 5), Qt::LeftButton);
  EXPECT_FALSE(button_->IsHot());
  EXPECT_EQ(ColourAt(Shot(), 0, 0), kFace);
  // Holding the right button does not block hover.
  Move(QPoint(5, 5), Qt::RightButton);
  EXPECT_TRUE(button_->IsHot());
  // Already hot, holding the left button keeps it hot until the pointer leaves the button.
  Move(QPoint(6, 6), Qt::LeftButton);
  EXPECT_TRUE(button_->IsHot());
  // x 65 is past the 60-pixel width, so the button is left and hover ends.
  Move(QPoint(kWidth + 5, 6), Qt::LeftButton);
  EXPECT_FALSE(button_->IsHot());
}

TEST_F(IconButtonTest, HoverEndsOnLeaveFocusLossDeactivationAndDisabling) {
  struct Row {
    const char* name;
    std::function<void(CIconButton&)> action;
  };
  const Row rows[] = {
      {"leave",
       [](CIconButton& b) {
         QEvent leave(QEvent::Leave);
         QApplication::sendEvent(&b, &leave);
       }},
      {"focus out",
       [](CIconButton& b) {
         QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
         QApplication::sendEvent(&b, &out);
       }},
      {"window deactivated",
       [](CIconButton& b) {
         QEvent deactivate(QEvent::WindowDeactivate);
         QApplication::sendEvent(&b, &deactivate);
       }},
      {"disabled", [](CIconButton& b) { b.setEnabled(false); }},
      {"pointer over a sibling on top",
       [this](CIconButton& b) {
         auto* cover = new QWidget(&parent_);  // made later, so it lies over the button
         cover->setGeometry(b.geometry());
         cover->show();
         // The move is still sent to the button, but a sibling made later now covers it, and hover
         // has to end.
         Move(QPoint(5, 5));
       }},
  };
  for (const Row& row : rows) {
    MakeWithIcons(BS_PUSHBUTTON, "Go");
    Hover();
    ASSERT_TRUE(button_->IsHot()) << row.name;
    row.action(*button_);
    EXPECT_FALSE(button_->IsHot()) << row.name;
    // When hover ends, the raised frame goes as well.
    EXPECT_EQ(ColourAt(Shot(), 0, 0), kFace) << row.name;
  }
}

TEST_F(IconButtonTest, CheckedStateIsKeptOnlyInCheckBoxMode) {
  struct Row {
    const char* name;
    WindowStyle style;
    int before;
    int state;
    int after;
  };
  const Row rows[] = {
      {"checked", BS_AUTOCHECKBOX, 0, 1, 1},
      {"any non-zero state checks", BS_AUTOCHECKBOX, 0, 2, 1},
      {"unchecked", BS_AUTOCHECKBOX, 1, 0, 0},
      {"push button ignores it", BS_PUSHBUTTON, 0, 1, 0},
  };
  for (const Row& row : rows) {
    Make(row.style);
    // The quiet call sets the starting state without repainting before the call under test.
    button_->SetChecked(row.before, false);
    // kOk is returned even in push mode, where the state is ignored. Any non-zero state checks,
    // and reads back as 1.
    EXPECT_EQ(button_->SetChecked(row.state, true), CIconButton::Result::kOk) << row.name;
    EXPECT_EQ(button_->IsChecked(), row.after) << row.name;
  }
}

TEST_F(IconButtonTest, StyleDecidesModeAndDefaultAndTheTypeBecomesOwnerDraw) {
  struct Row {
    const char* name;
    WindowStyle style;
    bool check_box;
    bool is_default;
  };
  const Row rows[] = {
      {"push", BS_PUSHBUTTON, false, false},
      {"default push", BS_DEFPUSHBUTTON, false, true},
      {"check box", BS_CHECKBOX, true, false},
      {"auto check box", BS_AUTOCHECKBOX, true, false},
  };
  for (const Row& row : rows) {
    Make(row.style | WS_TABSTOP);
    EXPECT_EQ(button_->IsCheckBoxMode(), row.check_box) << row.name;
    EXPECT_EQ(button_->IsDefault(), row.is_default) << row.name;
    // Whatever the BS type, the style reads as BS_OWNERDRAW plus the other bits. The check-box
    // mode and the default flag are kept apart from it.
    EXPECT_EQ(button_->style(), BS_OWNERDRAW | WS_TABSTOP) << row.name;
  }
}

TEST_F(IconButtonTest, ResettingStateColoursTakesTheSystemColoursButKeepsTheFace) {
  Make(BS_PUSHBUTTON, "Go");
  // All colours are set to odd values first, so the reset shows that each one was replaced.
  for (BYTE i = 0; i < CIconButton::kStateColorCount; ++i) {
    button_->SetStateColor(i, RGB(1, 2, i), false);
  }
  SetSysColor(COLOR_BTNFACE, RGB(10, 20, 30));
  SetSysColor(COLOR_BTNTEXT, RGB(40, 50, 60));
  button_->ResetStateColors(true);
  for (BYTE i = 0; i < CIconButton::kStateColorCount; ++i) {
    // Even indices take the button-face system colour and odd ones the button-text colour: index 0
    // gives (10, 20, 30) and index 1 gives (40, 50, 60).
    EXPECT_EQ(button_->StateColorAt(i), i % 2 == 0 ? RGB(10, 20, 30) : RGB(40, 50, 60)) << int{i};
  }
  // The face colour is kept apart from the state colours and survives the reset, as the pixel at
  // (2, 2) shows.
  EXPECT_EQ(button_->FaceColor(), kFace);
  EXPECT_EQ(ColourAt(Shot(), 2, 2), kFace);
}

TEST_F(IconButtonTest, ColourIndexAboveFiveIsRefusedAndChangesNothing) {
  Make();
  EXPECT_EQ(button_->SetStateColor(6, RGB(9, 9, 9), true), CIconButton::Result::kBadColorIndex);
  EXPECT_EQ(button_->SetStateColor(255, RGB(9, 9, 9), true), CIconButton::Result::kBadColorIndex);
  for (BYTE i = 0; i < CIconButton::kStateColorCount; ++i) {
    // Refused calls leave all state colours unchanged. Index 5, the last valid one, is still
    // accepted.
    EXPECT_NE(button_->StateColorAt(i), RGB(9, 9, 9)) << int{i};
  }
  EXPECT_EQ(button_->SetStateColor(5, RGB(9, 9, 9), false), CIconButton::Result::kOk);
  EXPECT_EQ(button_->StateColorAt(5), RGB(9, 9, 9));
}

TEST_F(IconButtonTest, WithTheFrameOffNoStateDrawsAFrame) {
  struct Row {
    const char* name;
    WindowStyle style;
    std::function<void()> into_state;
  };
  const Row rows[] = {
      {"resting", BS_PUSHBUTTON, [] {}},
      {"hot", BS_PUSHBUTTON, [this] { Hover(); }},
      {"pressed", BS_PUSHBUTTON, [this] { QTest::mousePress(button_.get(), Qt::LeftButton); }},
      {"checked", BS_AUTOCHECKBOX, [this] { button_->SetChecked(1, false); }},
  };
  for (const Row& row : rows) {
    MakeWithIcons(row.style, "");
    // The frame is turned off before each state is entered, so this test checks the drawing of
    // that state itself.
    button_->SetBorderVisible(false, true);
    row.into_state();
    const QImage shot = Shot();
    // All four edge rows and columns have to be the face, pixel by pixel.
    for (int x = 0; x < kWidth; ++x) {
      EXPECT_EQ(ColourAt(shot, x, 0), kFace) << row.name << " x " << x;
      EXPECT_EQ(ColourAt(shot, x, kHeight - 1), kFace) << row.name << " x " << x;
    }
    for (int y = 0; y < kHeight; ++y) {
      EXPECT_EQ(ColourAt(shot, 0, y), kFace) << row.name << " y " << y;
      EXPECT_EQ(ColourAt(shot, kWidth - 1, y), kFace) << row.name << " y " << y;
    }
  }
}

TEST_F(IconButtonTest, DoubleClickGivesTwoClicksAndTogglesTwiceInCheckBoxMode) {
  struct Row {
    const char* name;
    WindowStyle style;
    std::vector<int> checked_at_clicks;
  };
  const Row rows[] = {
      {"push button", BS_PUSHBUTTON, {0, 0}},
      {"check button", BS_AUTOCHECKBOX, {1, 0}},
  };
  for (const Row& row : rows) {
    Make(row.style);
    std::vector<int> seen;
    // The slot records the check state at each click. A check button toggles to 1 and then back to
    // 0, and a push button stays 0.
    QObject::connect(button_.get(), &QAbstractButton::clicked,
                     [&] { seen.push_back(button_->IsChecked()); });
    // Through the window, so that Qt itself turns the second press into a double click.
    QTest::mouseDClick(parent_.windowHandle(), Qt::LeftButton, {}, button_->geometry().center());
    EXPECT_EQ(seen, row.checked_at_clicks) << row.name;
  }
}

TEST_F(IconButtonTest, ClickTakesTheFocusBeforeTheOwnerHearsOfIt) {
  Make(BS_AUTOCHECKBOX);
  auto* other = new QLineEdit(&parent_);
  other->show();
  other->setFocus();
  bool focused_in_slot = false;
  int checked_in_slot = -1;
  QObject::connect(button_.get(), &QAbstractButton::clicked, [&] {
    focused_in_slot = parent_.focusWidget() == button_.get();
    checked_in_slot = button_->IsChecked();
  });
  QTest::mouseClick(button_.get(), Qt::LeftButton);
  EXPECT_TRUE(focused_in_slot);
  EXPECT_EQ(checked_in_slot, 1);
  // The button keeps its check state itself: IsChecked() is 1 in the slot, while Qt's isChecked()
  // stays false.
  EXPECT_FALSE(button_->isChecked());  // Qt's own check state stays out of it
}

TEST_F(IconButtonTest, UnreadableIconIsRefusedAndLeavesNoIcons) {
  struct Row {
    const char* name;
    bool unreadable_hot;
  };
  const Row rows[] = {{"unreadable hot icon", true}, {"unreadable resting icon", false}};
  for (const Row& row : rows) {
    MakeWithIcons(BS_PUSHBUTTON, "Go");
    // An icon without bitmaps: its information cannot be read.
    HICON broken = new Icon{};
    HICON good = SolidIcon(kHotIcon);
    // The unreadable icon goes in either slot in turn, with a readable icon in the other.
    const CIconButton::Result result = row.unreadable_hot ? button_->SetIconHandles(broken, good)
                                                          : button_->SetIconHandles(good, broken);
    EXPECT_EQ(result, CIconButton::Result::kIconUnreadable) << row.name;
    // The call fails as a whole: neither the readable icon nor the icons set by MakeWithIcons
    // remain.
    EXPECT_FALSE(button_->HasIcon(0)) << row.name;
    EXPECT_FALSE(button_->HasIcon(1)) << row.name;
    const QImage shot = Shot();
    EXPECT_TRUE(BoxOf(shot, kHotIcon).isEmpty()) << row.name;
    EXPECT_TRUE(BoxOf(shot, kRestingIcon).isEmpty()) << row.name;
    // The caption is still drawn in normal text, so the failure leaves the button usable.
    EXPECT_EQ(CaptionTint(shot), kNormalText) << row.name;  // the caption still shows
  }
}

TEST_F(IconButtonTest, TheSameIconGivenTwiceIsOwnedOnce) {
  Make();
  HICON icon = SolidIcon(kHotIcon);
  // The same handle for both slots is held once as the hot icon, and the resting slot stays empty.
  EXPECT_EQ(button_->SetIconHandles(icon, icon), CIconButton::Result::kOk);
  EXPECT_TRUE(button_->HasIcon(0));
  EXPECT_FALSE(button_->HasIcon(1));
  EXPECT_EQ(BoxOf(Shot(), kHotIcon).size(), QSize(16, 16));
  // Giving the held icon again keeps it alive rather than destroying it as the old one.
  EXPECT_EQ(button_->SetIconHandles(icon, nullptr), CIconButton::Result::kOk);
  EXPECT_EQ(BoxOf(Shot(), kHotIcon).size(), QSize(16, 16));
}

TEST_F(IconButtonTest, DerivedRestingIconsRecolourTheHotIcon) {
  const COLORREF hot = RGB(200, 100, 50);
  struct Row {
    const char* name;
    CIconButton::DerivedIcon derive;
    COLORREF resting;
  };
  const Row rows[] = {
      // 0.587 * 100 + 0.114 * 50 + 0.299 * 200 = 124.2
      {"gray", CIconButton::IconAutoGray, RGB(124, 124, 124)},
      {"darker", CIconButton::IconAutoDarker, RGB(150, 75, 37)},
  };
  for (const Row& row : rows) {
    Make(BS_PUSHBUTTON, "");
    ASSERT_EQ(button_->SetIconHandles(SolidIcon(hot, 10), row.derive), CIconButton::Result::kOk);
    // The derived resting icon has the size of the hot icon, 10 pixels.
    EXPECT_EQ(button_->IconSize(1).cx, 10) << row.name;
    EXPECT_EQ(BoxOf(Shot(), row.resting).size(), QSize(10, 10)) << row.name;
    Hover();
    EXPECT_EQ(BoxOf(Shot(), hot).size(), QSize(10, 10)) << row.name;
  }
}

TEST_F(IconButtonTest, IconsLoadByResourceId) {
  Make();
  ASSERT_EQ(button_->SetIcons(kIconId, CIconButton::IconAutoDarker), CIconButton::Result::kOk);
  EXPECT_EQ(button_->IconSize(0).cx, 16);
  EXPECT_EQ(button_->IconSize(0).cy, 16);
  EXPECT_TRUE(button_->HasIcon(1));
  // The resting icon keeps the hot icon's transparency: the corners show the face.
  const QImage shot = Shot();
  // (22, 4) is the corner of the icon's place, outside its blue square, and shows the face.
  EXPECT_EQ(ColourAt(shot, (kWidth - 16) / 2, (kHeight - 16) / 2), kFace);
  // The centre (30, 12) lies in the square: blue 255 at three quarters is 191.25, truncated to
  // 191.
  EXPECT_EQ(ColourAt(shot, kWidth / 2, kHeight / 2), RGB(0, 0, 191));

  // Naming the resource for both slots loads the resting icon from it as well.
  EXPECT_EQ(button_->SetIcons(kIconId, kIconId), CIconButton::Result::kOk);
  EXPECT_TRUE(button_->HasIcon(1));
  // A missing resource is no icon, and no error.
  EXPECT_EQ(button_->SetIcons(9999, 0), CIconButton::Result::kOk);
  EXPECT_FALSE(button_->HasIcon(0));
  EXPECT_FALSE(button_->HasIcon(1));
}

TEST_F(IconButtonTest, ParentBackgroundShowsTheParentsPixels) {
  parent_.setAutoFillBackground(true);
  QPalette palette = parent_.palette();
  palette.setColor(QPalette::Window, QColor(0, 128, 255));
  parent_.setPalette(palette);
  Make(BS_PUSHBUTTON, "");
  // Before UseParentBackground is called, capturing is refused, even with a device context given.
  EXPECT_EQ(button_->CaptureBackground(BackBuffer(4, 4).dc()),
            CIconButton::Result::kNoParentBackground);
  // Snapshots the parent's pixels under the button, here its blue window colour.
  button_->UseParentBackground(false);
  EXPECT_EQ(ColourAt(Shot(), 5, 5), RGB(0, 128, 255));

  // The snapshot stays, through the parent's palette change, until it is asked for anew.
  palette.setColor(QPalette::Window, QColor(255, 128, 0));
  parent_.setPalette(palette);
  // The palette has changed, but the old snapshot is still drawn until UseParentBackground is
  // called again.
  EXPECT_EQ(ColourAt(Shot(), 5, 5), RGB(0, 128, 255));
  button_->UseParentBackground(false);
  EXPECT_EQ(ColourAt(Shot(), 5, 5), RGB(255, 128, 0));
}

TEST_F(IconButtonTest, CapturedBackgroundIsTakenAtTheButtonsPlaceInTheParent) {
  Make(BS_PUSHBUTTON, "");
  button_->UseParentBackground(false);
  // With no device context, capturing is refused.
  EXPECT_EQ(button_->CaptureBackground(nullptr), CIconButton::Result::kNoParentBackground);
  // The owner's drawing: white, with one marked pixel under the button's top-left corner.
  BackBuffer skin(200, 100);
  PatBlt(skin.dc(), 0, 0, 200, 100, WHITENESS);
  // (10, 5) and (69, 28) are the button's corners in the parent. They have to appear at the
  // button's own (0, 0) and (59, 23).
  SetPixel(skin.dc(), 10, 5, RGB(1, 2, 3));
  SetPixel(skin.dc(), 10 + kWidth - 1, 5 + kHeight - 1, RGB(4, 5, 6));
  EXPECT_EQ(button_->CaptureBackground(skin.dc()), CIconButton::Result::kOk);
  const QImage shot = Shot();
  EXPECT_EQ(ColourAt(shot, 0, 0), RGB(1, 2, 3));
  EXPECT_EQ(ColourAt(shot, kWidth - 1, kHeight - 1), RGB(4, 5, 6));
  // Next to the marked corner, the white of the owner's drawing shows.
  EXPECT_EQ(ColourAt(shot, 1, 1), RGB(255, 255, 255));
}

TEST_F(IconButtonTest, DisablingSendsTheFocusToTheNextTabStopOrTheParent) {
  auto* before = new QLineEdit(&parent_);
  Make(BS_PUSHBUTTON | WS_TABSTOP);
  auto* click_only = new QLineEdit(&parent_);
  click_only->setFocusPolicy(Qt::ClickFocus);
  auto* after = new QLineEdit(&parent_);
  for (QWidget* w : {static_cast<QWidget*>(before), static_cast<QWidget*>(click_only),
                     static_cast<QWidget*>(after)}) {
    w->show();
  }
  // Whether or not the button had the focus.
  before->setFocus();
  // The focus is on `before`, not on the button, yet disabling still moves it. It skips
  // `click_only`, which Tab does not reach, and lands on `after`.
  button_->setEnabled(false);
  EXPECT_EQ(parent_.focusWidget(), after);

  button_->setEnabled(true);
  after->setEnabled(false);
  before->setEnabled(false);
  button_->setFocus();
  // With `before` and `after` disabled and `click_only` not a tab stop, no stop is left, so the
  // focus goes to the parent.
  button_->setEnabled(false);
  EXPECT_EQ(parent_.focusWidget(), &parent_);
}

TEST_F(IconButtonTest, StartingDisabledLeavesTheFocusWhereItIs) {
  // Not a tab stop, so a disabled button would send the focus to the parent.
  auto* other = new QLineEdit(&parent_);
  other->setFocusPolicy(Qt::ClickFocus);
  other->show();
  other->setFocus();
  // Made disabled through WS_DISABLED. The other widget is not a tab stop, yet it keeps the focus.
  Make(BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED);
  EXPECT_FALSE(button_->isEnabled());
  EXPECT_EQ(parent_.focusWidget(), other);
  // Clearing WS_DISABLED through the style enables the button and removes the bit from style().
  button_->ModifyStyle(WS_DISABLED, 0);
  EXPECT_TRUE(button_->isEnabled());
  EXPECT_EQ(button_->style() & WS_DISABLED, 0u);
}

TEST_F(IconButtonTest, CaptionIsDrawnInTheFontItWasGiven) {
  Make(BS_PUSHBUTTON, "Go");
  const int small = InkBox(Shot()).height();
  LOGFONT description;
  // A positive LOGFONT height is the cell height, here 20 pixels.
  description.lfHeight = 20;
  std::strcpy(description.lfFaceName, "Arial");
  const GdiOwner<HFONT> big(CreateFontIndirect(&description));
  button_->SetFont(big.handle(), true);
  EXPECT_EQ(button_->font(), big.handle());
  // The caption's ink grows by more than 3 pixels, so the given font is used for drawing.
  EXPECT_GT(InkBox(Shot()).height(), small + 3);
  button_->SetFont(nullptr, false);  // before the font goes away
}

TEST_F(IconButtonTest, TipTextShowsWhileActive) {
  Make();
  // True makes the tip active, so the text becomes the tooltip.
  button_->SetTipText("下一页", true);
  EXPECT_EQ(button_->toolTip(), QStringLiteral("下一页"));
  // With nullptr and false, the tooltip text is left as it was.
  button_->SetTipText(nullptr, false);
  EXPECT_EQ(button_->toolTip(), QStringLiteral("下一页"));
  // Text with false empties the tooltip.
  button_->SetTipText("下一页", false);
  EXPECT_TRUE(button_->toolTip().isEmpty());
}

}  // namespace
}  // namespace vocabrix
