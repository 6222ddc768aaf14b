// The display control on a shown parent: placement by alignment and margins, wrapping, the frame
// and backgrounds, the disabled look, hover redraws without measuring, link clicks as signals,
// texts and fonts, and the animation timer.
#include "markup/MarkupLabel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <cstdint>
#include <cstring>
#include <string>

#include "FakeDesktop.h"
#include "platform/raster/SysColors.h"

namespace vocabrix {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// The box holding every pixel that differs from the background; empty when there is none.
struct Ink {
  int left = 0, top = 0, right = -1, bottom = -1;  // inclusive
  bool empty() const { return right < left; }
  int lines(int line_height) const { return empty() ? 0 : (bottom - top) / line_height + 1; }
};

class MarkupLabelTest : public ::testing::Test {
 protected:
  static constexpr int kMargin = 5;

  MarkupLabelTest() {
    parent_.resize(400, 300);
    parent_.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&parent_));
  }
  ~MarkupLabelTest() override { ResetSysColors(); }

  // A control with a 16-pixel monospaced body font on white, at (10, 10) in the parent.
  CMarkupLabel& Make(WindowStyle style, std::string_view text, int width = 200, int height = 60) {
    label_ = new CMarkupLabel(&parent_, style, text);
    label_->setGeometry(10, 10, width, height);
    LOGFONT lf;
    lf.lfHeight = -12;  // 12 points: 16 pixels
    lf.lfWeight = FW_NORMAL;
    std::strcpy(lf.lfFaceName, "Courier");
    font_.Reset(CreateFontIndirect(&lf));
    label_->SetFont(font_.handle());
    label_->SetBackgroundColor(kWhite);
    label_->show();
    label_->repaint();  // the first paint, as showing the window brings it
    return *label_;
  }

  QImage Shot() const { return label_->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  static COLORREF At(const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
  }
  static bool Near(COLORREF a, COLORREF b, int tolerance = 2) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance &&
           std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
  }
  static Ink InkOf(const QImage& image, COLORREF background) {
    Ink ink{image.width(), image.height(), -1, -1};
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (At(image, x, y) == background) continue;
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y);
        ink.bottom = std::max(ink.bottom, y);
      }
    }
    return ink;
  }
  // The height of one line of the body font, as measured by the control.
  int LineHeight() {
    label_->SetMarkupText("H");
    return label_->content_size().cy - 1;
  }
  QPoint Centre(const RECT& r) const {
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  // The first hot area of the link drawn last.
  RECT LinkArea() const { return label_->renderer().hot_areas().at(0).rect; }
  // Rows of the rectangle that are entirely of the colour (an underline is one).
  static int FullRows(const QImage& image, const RECT& r, COLORREF colour) {
    int rows = 0;
    for (int y = r.top; y <= r.bottom && y < image.height(); ++y) {
      bool full = true;
      for (int x = r.left; x < r.right && full; ++x) full = At(image, x, y) == colour;
      rows += full ? 1 : 0;
    }
    return rows;
  }

  QWidget parent_;
  CMarkupLabel* label_ = nullptr;  // owned by the parent
  GdiOwner<HFONT> font_;
};

TEST_F(MarkupLabelTest, AlignmentPlacesTheBlockByFlagsAndStyle) {
  struct Case {
    const char* name;
    WindowStyle style;
    unsigned flags;
    char horizontal;  // 'L'eft at the margin, 'C'entred, 'R'ight at the margin
    char vertical;    // 'T'op, 'M'iddle, 'B'ottom
  };
  const Case cases[] = {
      {"centre from the style", SS_CENTER, kAlignFromStyle, 'C', 'T'},
      {"left and top over the style", SS_CENTER | SS_CENTERIMAGE, kAlignLeft | kAlignTop, 'L', 'T'},
      {"right from the style, middle", SS_RIGHT | SS_CENTERIMAGE, kAlignFromStyle, 'R', 'M'},
      {"right and bottom", SS_LEFT, kAlignRight | kAlignBottom, 'R', 'B'},
      {"centre and middle by flags", SS_CENTER, kAlignCenter | kAlignMiddle, 'C', 'M'},
  };
  constexpr int kWidth = 200;
  constexpr int kHeight = 60;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMarkupLabel& label = Make(c.style, "HH", kWidth, kHeight);
    label.SetMargins(kMargin, kMargin);
    label.SetAlignment(c.flags);
    const SIZE size = label.content_size();
    const RECT r = label.text_rect();
    ASSERT_EQ(r.right - r.left, size.cx);
    ASSERT_EQ(r.bottom - r.top, size.cy);
    const int left = c.horizontal == 'L'   ? kMargin
                     : c.horizontal == 'R' ? kWidth - kMargin - size.cx
                                           : (kWidth - size.cx) / 2;
    const int top = c.vertical == 'T'   ? kMargin
                    : c.vertical == 'B' ? kHeight - kMargin - size.cy
                                        : (kHeight - size.cy) / 2;
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    // The pixels follow the rectangle.
    const Ink ink = InkOf(Shot(), kWhite);
    ASSERT_FALSE(ink.empty());
    EXPECT_GE(ink.left, r.left);
    EXPECT_LE(ink.right, r.right);
    EXPECT_GE(ink.top, r.top);
    EXPECT_LE(ink.bottom, r.bottom);
    if (c.horizontal == 'C') {
      EXPECT_NEAR(ink.left + ink.right + 1, kWidth, 3);
    }
    delete label_;
  }
}

TEST_F(MarkupLabelTest, WordWrapBreaksAtTheRoomInsideTheMarginsOrCutsAtTheEdge) {
  CMarkupLabel& label = Make(SS_LEFT, "", 400, 100);
  label.SetMargins(kMargin, kMargin);
  const int line = LineHeight();
  label.SetMarkupText("aaaa bbbb");
  const int two_words = label.content_size().cx - 1;
  label.SetMarkupText("aaaa");
  const int one_word = label.content_size().cx - 1;
  ASSERT_GT(two_words, one_word);

  // The room is client width - 2 x margin - 1: text exactly that wide stays on one line.
  label.SetMarkupText("aaaa bbbb");
  label.resize(two_words + 2 * kMargin + 1, 100);
  EXPECT_EQ(label.content_size().cy - 1, line);
  label.resize(two_words + 2 * kMargin, 100);
  EXPECT_EQ(label.content_size().cy - 1, 2 * line);
  Ink ink = InkOf(Shot(), kWhite);
  EXPECT_LE(ink.right, kMargin + one_word);
  EXPECT_EQ(ink.lines(line), 2);

  // Off: one line, drawn up to the client edge and cut there.
  label.SetMarkupText("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa bbbb cccc");
  label.SetWordWrap(false);
  EXPECT_NE(label.style() & SS_LEFTNOWORDWRAP, 0u);
  EXPECT_EQ(label.content_size().cy - 1, line);
  EXPECT_EQ(label.text_rect().right - label.text_rect().left, label.width());
  ink = InkOf(Shot(), kWhite);
  EXPECT_GE(ink.right, label.width() - 3);
  EXPECT_EQ(ink.lines(line), 1);

  label.SetWordWrap(true);
  EXPECT_EQ(label.style() & SS_LEFTNOWORDWRAP, 0u);
  ink = InkOf(Shot(), kWhite);
  EXPECT_LE(ink.right, label.width() - kMargin - 1);
  EXPECT_GT(ink.lines(line), 2);
}

TEST_F(MarkupLabelTest, FrameIsOneGreyPixelAndNeedsBothSizes) {
  CMarkupLabel& label = Make(SS_LEFT, "", 50, 30);
  label.SetFrameColor(RGB(128, 128, 128), 1, 1);
  QImage image = Shot();
  for (int x = 0; x < 50; ++x) {
    EXPECT_EQ(At(image, x, 0), RGB(128, 128, 128)) << x;
    EXPECT_EQ(At(image, x, 29), RGB(128, 128, 128)) << x;
  }
  for (int y = 0; y < 30; ++y) {
    EXPECT_EQ(At(image, 0, y), RGB(128, 128, 128)) << y;
    EXPECT_EQ(At(image, 49, y), RGB(128, 128, 128)) << y;
  }
  EXPECT_TRUE(InkOf(image.copy(1, 1, 48, 28), kWhite).empty());

  label.SetFrameColor(RGB(128, 128, 128), 0, 1);
  EXPECT_TRUE(InkOf(Shot(), kWhite).empty());
}

// The link is blue, the rest red: disabled, every pixel is the grey background, the highlight
// or the shadow colour (or a blend of those).
TEST_F(MarkupLabelTest, DisabledLooksEmbossedIgnoresClicksAndEnablingRestoresColours) {
  constexpr COLORREF kGrey = RGB(200, 200, 200);
  CMarkupLabel& label = Make(SS_LEFT, "<font color=red>WORD</font> <a msg=3>MMMM</a>");
  label.SetBackgroundColor(kGrey);
  label.SetLinkMessage(0x8101, 0);
  QSignalSpy clicks(&label, &CMarkupLabel::linkClicked);
  const QPoint link = Centre(LinkArea());
  const auto count = [](const QImage& image, auto test) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) n += test(At(image, x, y)) ? 1 : 0;
    }
    return n;
  };
  const auto coloured = [](COLORREF c) {
    return GetRValue(c) != GetGValue(c) || GetGValue(c) != GetBValue(c);
  };
  ASSERT_GT(count(Shot(), [](COLORREF c) { return c == kBlue; }), 0);

  label.setEnabled(false);
  QImage image = Shot();
  EXPECT_EQ(count(image, coloured), 0);
  EXPECT_GT(count(image, [](COLORREF c) { return c == GetSysColor(COLOR_BTNHIGHLIGHT); }), 0);
  EXPECT_GT(count(image, [](COLORREF c) { return c == GetSysColor(COLOR_BTNSHADOW); }), 0);
  QTest::mouseClick(&label, Qt::LeftButton, {}, link);
  EXPECT_EQ(clicks.size(), 0);

  // A changed scheme is followed at the next paint.
  SetSysColor(COLOR_BTNSHADOW, RGB(40, 40, 40));
  label.Refresh();
  EXPECT_GT(count(Shot(), [](COLORREF c) { return c == RGB(40, 40, 40); }), 0);

  label.setEnabled(true);  // no further call: the colours are back at once
  image = Shot();
  EXPECT_GT(count(image, [](COLORREF c) { return c == kBlue; }), 0);
  EXPECT_GT(count(image, [](COLORREF c) { return c == RGB(255, 0, 0); }), 0);
  QTest::mouseClick(&label, Qt::LeftButton, {}, link);
  EXPECT_EQ(clicks.size(), 1);
}

TEST_F(MarkupLabelTest, HoverRedrawsTheLinkUnderlinedWithoutMeasuringAndLeavingRestoresIt) {
  CMarkupLabel& label = Make(SS_LEFT, "say <a msg=3>MMMM</a>");
  const RECT area = LinkArea();
  const int measured = label.measure_count();
  ASSERT_EQ(FullRows(Shot(), area, kBlue), 0);  // a:link: no underline

  QTest::mouseMove(&label, Centre(area));
  EXPECT_EQ(label.renderer().hovered_link(), 0);
  EXPECT_EQ(FullRows(Shot(), area, kBlue), 1);  // a:hover: underlined
  EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
  QTest::mouseMove(&label, Centre(area) + QPoint(1, 0));  // the same link: nothing changes
  EXPECT_EQ(label.measure_count(), measured);

  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&label, &leave);
  EXPECT_EQ(label.renderer().hovered_link(), -2);
  EXPECT_EQ(FullRows(Shot(), area, kBlue), 0);
  EXPECT_EQ(label.cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(label.measure_count(), measured);

  // Off the link, over plain text: no hand.
  QTest::mouseMove(&label, QPoint(area.left - 20, Centre(area).y()));
  EXPECT_EQ(label.cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(label.measure_count(), measured);
}

// A click on a relative link opens the page beside the program. The offscreen platform cannot
// hand it to the desktop, so the desktop's default HTML program is started, once xdg-mime has
// named it; the click does not wait for that answer: the test's xdg-mime gives it only after the
// click has returned (a click that waited would have given up and started nothing).
TEST_F(MarkupLabelTest, ARelativeLinkOpensThePageBesideTheProgramWithoutWaitingForTheDesktop) {
  test::FakeDesktop desktop;
  desktop.AddApplication("browser");
  desktop.SetDefault("text/html", "browser.desktop");
  desktop.Hold();
  CMarkupLabel& label = Make(SS_LEFT, "<a href='help.html'>help</a>");
  QTest::mouseClick(&label, Qt::LeftButton, {}, Centre(LinkArea()));
  ASSERT_TRUE(test::WaitUntil([&] { return !desktop.Log("xdg-mime").empty(); }));
  EXPECT_EQ(desktop.Log("xdg-mime"), std::vector<std::string>{"query default text/html"});
  EXPECT_TRUE(desktop.Log("browser").empty());
  desktop.Release();
  ASSERT_TRUE(test::WaitUntil([&] { return !desktop.Log("browser").empty(); }));
  EXPECT_EQ(desktop.Log("browser"),
            std::vector<std::string>{QCoreApplication::applicationDirPath().toStdString() +
                                     "/help.html"});
}

TEST_F(MarkupLabelTest, ClickOnAMessageLinkTellsTheChosenMessageOnce) {
  CMarkupLabel& label = Make(SS_LEFT, "<a msg=3>MMMM</a> <a href='x'>doc</a>");
  std::vector<std::string> opened;
  label.renderer().SetDocumentOpener([&opened](std::string_view target) {
    opened.emplace_back(target);
    return true;
  });
  label.SetLinkMessage(0x8101, 42);
  QSignalSpy clicks(&label, &CMarkupLabel::linkClicked);
  const QPoint link = Centre(LinkArea());

  QTest::mouseClick(&label, Qt::RightButton, {}, link);
  QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(150, 50));  // outside the text
  EXPECT_EQ(clicks.size(), 0);

  QTest::mouseClick(&label, Qt::LeftButton, {}, link);
  ASSERT_EQ(clicks.size(), 1);
  EXPECT_EQ(clicks[0][0].toUInt(), 0x8101u);
  EXPECT_EQ(clicks[0][1].value<std::string>(), "3");
  EXPECT_EQ(clicks[0][2].value<std::intptr_t>(), 42);

  QTest::mouseClick(&label, Qt::LeftButton, {}, Centre(label.renderer().hot_areas().at(1).rect));
  EXPECT_EQ(opened, std::vector<std::string>{"x"});
  EXPECT_EQ(clicks.size(), 1);  // document links tell nothing

  // Message 0 switches the notices off; the same label inside a container still tells.
  label.SetLinkMessage(0, 0);
  QTest::mouseClick(&label, Qt::LeftButton, {}, link);
  EXPECT_EQ(clicks.size(), 1);
  QWidget frame(&parent_);
  frame.setGeometry(parent_.rect());
  frame.show();
  label.setParent(&frame);
  label.show();
  label.SetLinkMessage(0x8100, 0);
  QTest::mouseClick(&label, Qt::LeftButton, {}, Centre(LinkArea()));
  ASSERT_EQ(clicks.size(), 2);
  EXPECT_EQ(clicks[1][0].toUInt(), 0x8100u);
  label.setParent(&parent_);  // the fixture's parent owns it
}

TEST_F(MarkupLabelTest, TextShowsAtTheNextPaintAndComesBackUnchanged) {
  CMarkupLabel& label = Make(SS_LEFT, "");
  EXPECT_TRUE(InkOf(Shot(), kWhite).empty());
  const std::string text = "<b>词</b> a  b";  // GBK
  label.SetMarkupText(text);
  EXPECT_FALSE(InkOf(Shot(), kWhite).empty());
  EXPECT_EQ(label.markup_text(), text);
}

TEST_F(MarkupLabelTest, FontsAndLinkColoursBecomeStyleRules) {
  // Attached with the stock GUI font; links blue, underlined only while hovered.
  CMarkupLabel label(nullptr, SS_LEFT, "x");
  EXPECT_EQ(label.font(), static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
  EXPECT_EQ(label.renderer().FindStyleRule("body"),
            "font-size:-12pt; color:0x000000; font-family:宋体; font-weight:400");
  EXPECT_EQ(label.renderer().FindStyleRule("a:link"), "color:0xFF0000; text-decoration:none");
  EXPECT_EQ(label.renderer().FindStyleRule("a:hover"), "color:0xFF0000; text-decoration:underline");

  LOGFONT lf;
  lf.lfHeight = 20;
  lf.lfWeight = FW_BOLD;
  lf.lfItalic = 1;
  std::strcpy(lf.lfFaceName, "Arial");
  GdiOwner<HFONT> italic(CreateFontIndirect(&lf));
  SetSysColor(COLOR_WINDOWTEXT, RGB(1, 2, 3));
  label.SetFont(italic.handle());
  EXPECT_EQ(label.font(), italic.handle());
  EXPECT_EQ(label.renderer().FindStyleRule("body"),
            "font-size:20pt; color:0x030201; font-family:Arial; font-weight:700; "
            "font-style:italic");

  label.SetLinkColors(RGB(255, 0, 0), true, 0x123456, false);
  EXPECT_EQ(label.renderer().FindStyleRule("a:link"), "color:0x0000FF; text-decoration:underline");
  EXPECT_EQ(label.renderer().FindStyleRule("a:hover"), "color:0x123456; text-decoration:none");
}

TEST_F(MarkupLabelTest, BaseTextColourWrapsTheText) {
  CMarkupLabel& label = Make(SS_LEFT, "HH");
  label.SetBaseTextColor(RGB(255, 0, 0));
  QImage image = Shot();
  bool red = false;
  for (int x = 0; x < 40 && !red; ++x) {
    for (int y = 0; y < 20 && !red; ++y) red = At(image, x, y) == RGB(255, 0, 0);
  }
  EXPECT_TRUE(red);
  label.SetBaseTextColor(CMarkupLabel::kNoBaseColor);  // the body rule's colour again
  image = Shot();
  bool black = false;
  for (int x = 0; x < 40 && !black; ++x) {
    for (int y = 0; y < 20 && !black; ++y) black = At(image, x, y) == RGB(0, 0, 0);
  }
  EXPECT_TRUE(black);
}

// The word details panel of the word library view.
TEST_F(MarkupLabelTest, DetailsPanelShowsAGradientAGreyFrameAndUnwrappedText) {
  CMarkupLabel& label = Make(SS_LEFT, "", 300, 120);
  label.SetAlignment(kAlignLeft | kAlignTop);
  label.SetBackgroundEffect(BackgroundEffect::ThreeHGradient, 5);
  label.SetBackgroundColors(0xAAFCFF, 0xFFF7F0, 0xFFFFFF);
  label.SetMargins(6, 6);
  label.SetFrameColor(0x808080, 1, 1);
  label.SetWordWrap(false);
  label.SetMarkupText("abandon vt. to give up, to leave behind, to desert without any return");
  const QImage image = Shot();

  // Below the text: colour 1 at the left, colour 2 in the middle, colour 3 at the right.
  const int y = 110;
  EXPECT_EQ(At(image, 1, y), 0xAAFCFFu);
  EXPECT_EQ(At(image, 150, y), 0xFFF7F0u);
  EXPECT_TRUE(Near(At(image, 298, y), 0xFFFFFF)) << std::hex << At(image, 298, y);
  const COLORREF between = At(image, 75, y);
  EXPECT_NE(between, 0xAAFCFFu);
  EXPECT_NE(between, 0xFFF7F0u);

  for (int x = 0; x < 300; x += 13) {
    EXPECT_EQ(At(image, x, 0), 0x808080u) << x;
    EXPECT_EQ(At(image, x, 119), 0x808080u) << x;
  }
  EXPECT_EQ(At(image, 0, 60), 0x808080u);
  EXPECT_EQ(At(image, 299, 60), 0x808080u);

  // One line from the margins to the frame.
  const RECT r = label.text_rect();
  EXPECT_EQ(r.left, 6);
  EXPECT_EQ(r.top, 6);
  EXPECT_EQ(r.right, 306);
  bool black_near_edge = false;
  for (int yy = r.top; yy < r.bottom && !black_near_edge; ++yy) {
    for (int x = 290; x < 299; ++x) black_near_edge |= At(image, x, yy) == RGB(0, 0, 0);
  }
  EXPECT_TRUE(black_near_edge);
  for (int x = 1; x < 299; ++x) EXPECT_NE(At(image, x, r.bottom + 2), RGB(0, 0, 0)) << x;
}

TEST_F(MarkupLabelTest, BackgroundModeOneCopiesTheParentAndKeepsItAcrossResizes) {
  parent_.setAutoFillBackground(true);
  QPalette palette = parent_.palette();
  palette.setColor(QPalette::Window, QColor(0, 160, 0));
  parent_.setPalette(palette);
  CMarkupLabel& label = Make(SS_LEFT, "", 40, 30);
  label.SetBackgroundMode(CMarkupLabel::kBackgroundCopy);
  EXPECT_EQ(At(Shot(), 20, 20), RGB(0, 160, 0));

  palette.setColor(QPalette::Window, QColor(160, 0, 0));
  parent_.setPalette(palette);
  label.resize(50, 30);  // the first copy stays
  EXPECT_EQ(At(Shot(), 20, 20), RGB(0, 160, 0));
  label.SetBackgroundColor(kBlue);  // colours do not drop a copy either
  EXPECT_EQ(At(Shot(), 20, 20), RGB(0, 160, 0));
  label.SetBackgroundMode(2);
  EXPECT_EQ(At(Shot(), 20, 20), kBlue);
  label.SetBackgroundMode(CMarkupLabel::kBackgroundCopy);  // a new copy
  EXPECT_EQ(At(Shot(), 20, 20), RGB(160, 0, 0));
}

TEST_F(MarkupLabelTest, AnimationTimerRunsOnlyWhileTheTextHoldsAStrip) {
  QImage strip(64, 16, QImage::Format_RGB32);
  strip.fill(Qt::white);
  for (int frame = 0; frame < 4; ++frame) strip.setPixel(frame * 16 + frame, 8, qRgb(0, 0, 0));
  GdiOwner<HBITMAP> bitmap(CreateBitmapFromImage(strip));
  CMarkupLabel& label = Make(SS_LEFT, "");
  label.renderer().RegisterBitmap(1, bitmap);
  EXPECT_FALSE(label.animation_timer_running());

  label.SetMarkupText("<ilst handle=1 speed=1>");
  EXPECT_TRUE(label.animation_timer_running());
  const int measured = label.measure_count();
  const Ink first = InkOf(Shot(), kWhite);
  label.AdvanceAnimation();  // one tick of the timer
  const Ink second = InkOf(Shot(), kWhite);
  EXPECT_EQ(second.left, first.left + 1);  // the next frame's dot, drawn without measuring
  EXPECT_EQ(label.measure_count(), measured);

  label.SetMarkupText("still");
  EXPECT_FALSE(label.animation_timer_running());
  label.SetMarkupText("<ilst handle=1 speed=1>");
  label.SetMarkupText("");
  EXPECT_FALSE(label.animation_timer_running());
  label.renderer().RegisterBitmap(1, nullptr);
}

}  // namespace
}  // namespace vocabrix
