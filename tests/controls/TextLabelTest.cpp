// CTextLabel: where the style puts the text, the background colours and a new colour scheme,
// one synchronous paint of label and parent per change, no window before it attaches, the font
// taken at attach.
#include "controls/TextLabel.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>

#include <gtest/gtest.h>
#include <QPaintEvent>
#include <QTest>

#include "PixelProbe.h"
#include "platform/raster/SysColors.h"

namespace vocabrix {
namespace {

using test::InkBox;
using test::Shot;
using test::ToRgb;

constexpr COLORREF kWhite = RGB(255, 255, 255);

// White background that the text tests give the label and then pass to InkBox, so the ink box
// should cover only the drawn text.
class CountingLabel : public CTextLabel {
 public:
  using CTextLabel::CTextLabel;
  // Counts every paintEvent before passing it on, so a test can check how many times one change
  // repainted the label.
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent* event) override {
    ++paints;
    CTextLabel::paintEvent(event);
  }
};

// A parent that draws nothing itself: it counts its paints and gathers their regions, so a test
// can see which part of the parent a label change repainted.
class CountingParent : public QWidget {
 public:
  int paints = 0;
  QRegion painted;

 protected:
  void paintEvent(QPaintEvent* event) override {
    ++paints;
    painted += event->region();
  }
};

TEXTMETRIC MetricsOf(HFONT font) {
  // GetTextMetrics reads the font selected into a device context, so the font is selected into a
  // one-pixel back buffer just to be measured.
  BackBuffer buffer(1, 1);
  Selection<HFONT> selected(buffer.dc(), font);
  TEXTMETRIC metrics;
  GetTextMetrics(buffer.dc(), &metrics);
  return metrics;
}

// What a new desktop colour scheme brings: the system colours change and `widget` and its
// children are told with a palette change.
void ChangeScheme(QWidget& widget, COLORREF button_face) {
  // The system colour changes before the palette, so a widget that reacts to the palette change
  // already reads the new button face.
  SetSysColor(COLOR_BTNFACE, button_face);
  QPalette palette = widget.palette();
  palette.setColor(QPalette::Button, QColor::fromRgb(ToRgb(button_face)));
  widget.setPalette(palette);
}

class TextLabelTest : public ::testing::Test {
 protected:
  void SetUp() override { parent_.resize(320, 140); }
  // Restores the system colours that ChangeScheme altered, so the next test starts from the
  // default scheme.
  void TearDown() override { ResetSysColors(); }

  CountingLabel* Make(WindowStyle style, QRect geometry = QRect(10, 10, 200, 48)) {
    // The label belongs to parent_ and goes with it, unless a test deletes it earlier.
    auto* label = new CountingLabel(&parent_, style);
    label->setGeometry(geometry);
    return label;
  }
  void Show() {
    parent_.show();
    // Waits for exposure so that later shots and paint counts see a window that has really been
    // shown and painted.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent_));
  }

  CountingParent parent_;
};

TEST_F(TextLabelTest, StyleChoosesWhereTheTextGoes) {
  enum class H { kLeft, kCentre, kRight };
  enum class V { kTop, kCentre };
  const char* const kLong = "one two three four five six seven eight nine ten";
  struct Case {
    const char* name;
    WindowStyle style;
    const char* text;
    H h;
    V v;
    int lines;
  } cases[] = {
      {"left, wrapped at words", SS_LEFT, kLong, H::kLeft, V::kTop, 2},
      {"left without wrapping", SS_LEFTNOWORDWRAP, kLong, H::kLeft, V::kTop, 1},
      {"centred", SS_CENTER, "ab", H::kCentre, V::kTop, 1},
      {"right", SS_RIGHT, "ab", H::kRight, V::kTop, 1},
      {"centre image, one line: both ways", SS_CENTERIMAGE, "ab", H::kCentre, V::kCentre, 1},
      {"centre image replaces right", SS_CENTERIMAGE | SS_RIGHT, "ab", H::kCentre, V::kCentre, 1},
      {"centre image with a line break: across only", SS_CENTERIMAGE, "ab\r\ncd", H::kCentre,
       V::kTop, 2},
  };
  const int width = 200;
  const int height = 48;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CountingLabel* label = Make(c.style, QRect(10, 10, width, height));
    label->SetBackColor(kWhite).SetForeColor(0).SetLabelText(c.text);
    // One line of text is at most tmHeight pixels tall, so ink taller than this shows a second
    // line.
    const int line = MetricsOf(label->Font()).tmHeight;
    const QRect ink = InkBox(Shot(*label), ToRgb(kWhite));
    ASSERT_FALSE(ink.isEmpty());
    switch (c.h) {
      case H::kLeft:
        EXPECT_LE(ink.left(), 3);
        break;
      case H::kCentre:
        // Equal margins make left plus right plus one equal the width: ink from 90 to 109 gives 90
        // + 109 + 1 = 200, and 6 pixels of slack allow for glyph side bearings.
        EXPECT_NEAR(ink.left() + ink.right() + 1, width, 6);
        break;
      case H::kRight:
        EXPECT_GE(ink.right(), width - 4);
        EXPECT_GT(ink.left(), width / 2);
        break;
    }
    if (c.v == V::kTop) {
      EXPECT_LE(ink.top(), 4);
    } else {
      // The same test down the label: ink on rows 18 to 29 gives 18 + 29 + 1 = 48, the height.
      EXPECT_NEAR(ink.top() + ink.bottom() + 1, height, 6);
      // Rules out short text that sits at the top and only happens to come close to the middle.
      EXPECT_GT(ink.top(), 8);
    }
    if (c.lines == 1) {
      EXPECT_LE(ink.height(), line);
    } else {
      EXPECT_GT(ink.height(), line);
    }
    // Deleted before the next case so two labels never overlap in the parent.
    delete label;
  }
}

TEST_F(TextLabelTest, TabIsExpanded) {
  CountingLabel* label = Make(SS_LEFT);
  label->SetBackColor(kWhite).SetLabelText("a\tb");
  const int average = MetricsOf(label->Font()).tmAveCharWidth;
  // With an average width of zero the check below would always pass.
  ASSERT_GT(average, 0);
  // "b" starts at the first tab stop, eight average widths in.
  EXPECT_GE(InkBox(Shot(*label), ToRgb(kWhite)).right(), 8 * average);
}

TEST_F(TextLabelTest, WithoutBackColourShowsButtonFaceAndFollowsSystemColourChange) {
  CountingLabel* plain = Make(SS_LEFT, QRect(10, 10, 60, 20));
  CountingLabel* coloured = Make(SS_LEFT, QRect(10, 40, 60, 20));
  coloured->SetBackColor(RGB(0, 0, 128));
  Show();
  // (30, 10) is the middle of the 60 x 20 label, which has no text, so only the background shows
  // there.
  EXPECT_EQ(Shot(*plain).pixel(30, 10), ToRgb(GetSysColor(COLOR_BTNFACE)));

  ChangeScheme(parent_, RGB(10, 200, 30));
  EXPECT_EQ(Shot(*plain).pixel(30, 10), qRgb(10, 200, 30));
  // An explicit back colour stays in place when the scheme changes.
  EXPECT_EQ(Shot(*coloured).pixel(30, 10), qRgb(0, 0, 128));
}

TEST_F(TextLabelTest, EveryChangePaintsLabelAndParentBeneathOnceAtOnce) {
  CountingLabel* label = Make(SS_LEFT);
  Show();
  // Paints still pending from showing the window are handled here, so they are not counted in the
  // first step.
  QCoreApplication::processEvents();
  struct Step {
    const char* name;
    std::function<void()> change;
  } steps[] = {
      {"text", [&] { label->SetLabelText("12"); }},
      {"text colour", [&] { label->SetForeColor(RGB(200, 0, 0)); }},
      {"back colour", [&] { label->SetBackColor(RGB(0, 200, 0)); }},
      {"colour scheme", [&] { ChangeScheme(*label, RGB(10, 200, 30)); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    label->paints = 0;
    parent_.paints = 0;
    parent_.painted = QRegion();
    step.change();  // no event processing in between: the paint is synchronous
    EXPECT_EQ(label->paints, 1);
    EXPECT_EQ(parent_.paints, 1);
    // The parent repaints exactly the area under the label and nothing more.
    EXPECT_EQ(parent_.painted, QRegion(label->geometry()));
  }
}

TEST_F(TextLabelTest, SettersChainOnTheLabel) {
  CountingLabel* label = Make(SS_LEFT, QRect(10, 10, 60, 20));
  Show();
  CTextLabel& same =
      label->SetBackColor(RGB(0, 0, 255)).SetForeColor(RGB(255, 255, 0)).SetLabelText("WWW");
  EXPECT_EQ(&same, label);
  EXPECT_EQ(label->WindowText(), "WWW");
  const QImage shot = Shot(*label);
  // (58, 18) is the bottom-right corner of the 60 x 20 label, beyond the three letters, so it
  // shows the back colour.
  EXPECT_EQ(shot.pixel(58, 18), qRgb(0, 0, 255));
  // Yellow strokes blended into blue: red and green always equal, and strongly present.
  int strongest = 0;
  bool yellow_on_blue = true;
  test::ForEachPixel(shot, [&](int, int, QRgb p) {
    strongest = std::max(strongest, qRed(p));
    // A pixel of yellow blended over blue has equal red and green; 2 allows for rounding in the
    // blend.
    yellow_on_blue = yellow_on_blue && std::abs(qRed(p) - qGreen(p)) <= 2;
  });
  EXPECT_GT(strongest, 128);
  EXPECT_TRUE(yellow_on_blue);
}

TEST(TextLabelWindowTest, SetLabelTextBeforeTheWindowExistsChangesNothing) {
  CountingLabel label;  // no parent: its window does not exist yet
  label.resize(40, 20);
  label.SetLabelText("12");
  // Without a window the text is not stored and nothing is painted.
  EXPECT_EQ(label.WindowText(), "");
  EXPECT_EQ(label.paints, 0);

  label.SetBackColor(RGB(0, 128, 0));  // colours are kept for the window to come
  // Attach makes the window, and after it the same call takes effect.
  label.Attach();
  label.SetLabelText("12");
  EXPECT_EQ(label.WindowText(), "12");
  label.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&label));
  // (38, 18) is a corner of the 40 x 20 label, away from the text, so it shows the colour kept
  // from before Attach.
  EXPECT_EQ(Shot(label).pixel(38, 18), qRgb(0, 128, 0));
}

LOGFONT DescriptionOf(HFONT font) {
  LOGFONT description;
  // GetObject returns 0 when it fails; the failure is recorded, but the test goes on.
  EXPECT_NE(GetObject(font, sizeof description, &description), 0);
  return description;
}

TEST(TextLabelFontTest, FontIsTakenWhenTheLabelAttaches) {
  {
    SCOPED_TRACE("a dialog item draws in the dialog font");
    QWidget dialog;
    // The label is never attached here: building it as a child of the dialog is what gives it the
    // dialog font.
    CTextLabel label(&dialog);
    const LOGFONT font = DescriptionOf(label.Font());
    EXPECT_EQ(font.lfHeight, -12);
    EXPECT_STREQ(font.lfFaceName, "宋体");
  }
  {
    SCOPED_TRACE("the owner's font, copied: the owner may delete its own");
    QWidget dialog;
    CTextLabel label(&dialog);
    LOGFONT wanted;
    wanted.lfHeight = 20;
    std::strcpy(wanted.lfFaceName, "Arial");
    HFONT owners = CreateFontIndirect(&wanted);
    label.SetWindowFont(owners);
    label.Attach();
    // The label keeps its own font handle, so deleting the owner's font below leaves the label's
    // font valid.
    EXPECT_NE(label.Font(), owners);
    EXPECT_TRUE(DeleteObject(owners));
    const LOGFONT font = DescriptionOf(label.Font());
    EXPECT_EQ(font.lfHeight, 20);
    EXPECT_STREQ(font.lfFaceName, "Arial");
  }
  {
    SCOPED_TRACE("no window font: the system font");
    CTextLabel label;
    label.Attach();
    const LOGFONT font = DescriptionOf(label.Font());
    // The height and face name are compared, not the handles, since the label holds a copy of the
    // system font.
    const LOGFONT system = DescriptionOf(GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(font.lfHeight, system.lfHeight);
    EXPECT_STREQ(font.lfFaceName, system.lfFaceName);
  }
}

}  // namespace
}  // namespace vocabrix
