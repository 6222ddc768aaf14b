// CBitmapEdit: size and text area from the bitmap, the plain box without one, one
// searchChanged per change of the text and none for a quiet one, whole repaints after
// changes and mouse releases, GBK text.
#include "controls/BitmapEdit.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "PixelProbe.h"
#include "platform/raster/GdiResource.h"
#include "resources/ResourceIds.h"

namespace vocabrix {
namespace {

using test::DiffBox;
using test::Shot;

constexpr int kMissingBitmap = 4242;
constexpr int kNarrowBitmap = 9001;  // 30 x 20 test fixture: narrower than the text margins

class CountingEdit : public CBitmapEdit {
 public:
  using CBitmapEdit::CBitmapEdit;
  std::vector<QRegion> painted;

 protected:
  void paintEvent(QPaintEvent* event) override {
    painted.push_back(event->region());
    CBitmapEdit::paintEvent(event);
  }
};

class BitmapEditTest : public ::testing::Test {
 protected:
  BitmapEditTest() : edit_(new CountingEdit(&parent_)) { parent_.resize(320, 80); }
  void Show() {
    parent_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent_));
  }
  // A bitmap of the resources as the box should show it.
  static QImage Picture(int id = IDB_SEARCH_BOX) {
    GdiOwner<HBITMAP> bitmap(LoadBitmap(id));
    return BitmapToImage(bitmap);
  }

  QWidget parent_;
  CountingEdit* edit_;
};

TEST_F(BitmapEditTest, BoxTakesTheBitmapsSizeAndKeepsTheTextInItsMargin) {
  ASSERT_TRUE(edit_->SetBackBitmap(IDB_SEARCH_BOX));
  EXPECT_EQ(edit_->size(), QSize(168, 24));
  EXPECT_EQ(edit_->FormattingRect(), (RECT{20, 4, 146, 20}));
  Show();
  const QImage picture = Picture();
  ASSERT_EQ(picture.size(), QSize(168, 24));
  edit_->clearFocus();  // no text cursor: the empty box is the picture alone
  EXPECT_EQ(Shot(*edit_), picture);

  // A text longer than the box: drawn from the left margin up to the right one, never beyond.
  edit_->SetText("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
  edit_->setCursorPosition(0);
  const QRect text = DiffBox(Shot(*edit_), picture);
  EXPECT_TRUE(QRect(20, 4, 126, 16).contains(text))
      << text.x() << "," << text.y() << " " << text.width() << "x" << text.height();
  EXPECT_LT(text.left(), 30);
  EXPECT_GT(text.right(), 133);

  // The box snaps back to the picture's size.
  edit_->resize(300, 40);
  EXPECT_EQ(edit_->size(), QSize(168, 24));
}

TEST_F(BitmapEditTest, BitmapNarrowerThanItsMarginsLeavesTheBoxAsItWas) {
  edit_->resize(120, 22);
  ASSERT_TRUE(edit_->SetBackBitmap(kNarrowBitmap));
  EXPECT_EQ(edit_->BitmapWidth(), 30);
  EXPECT_EQ(edit_->size(), QSize(120, 22));
  // The picture at the top left; the rest of the box in the back colour, not left undrawn.
  Show();
  edit_->clearFocus();
  const QImage shot = Shot(*edit_);
  const QImage picture = Picture(kNarrowBitmap);
  EXPECT_EQ(shot.copy(0, 0, 30, 20), picture);
  EXPECT_EQ(shot.pixel(60, 10), qRgb(255, 255, 255));
  EXPECT_EQ(shot.pixel(10, 21), qRgb(255, 255, 255));
}

TEST_F(BitmapEditTest, MissingBitmapKeepsTheSizeAndDrawsBlackOnWhite) {
  edit_->resize(150, 22);
  EXPECT_FALSE(edit_->SetBackBitmap(kMissingBitmap));
  EXPECT_EQ(edit_->size(), QSize(150, 22));
  Show();
  edit_->clearFocus();  // the box as it rests, without the focus frame
  edit_->SetText("Hello");
  const QImage shot = Shot(*edit_);
  EXPECT_EQ(shot.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(shot.pixel(149, 21), qRgb(255, 255, 255));
  int darkest = 255;
  bool only_grays = true;
  test::ForEachPixel(shot, [&](int, int, QRgb p) {
    darkest = std::min(darkest, qRed(p));
    only_grays = only_grays && qRed(p) == qGreen(p) && qGreen(p) == qBlue(p);
  });
  EXPECT_LT(darkest, 64);
  EXPECT_TRUE(only_grays);
}

TEST_F(BitmapEditTest, FailedLoadKeepsTheEarlierBitmap) {
  ASSERT_TRUE(edit_->SetBackBitmap(IDB_SEARCH_BOX));
  EXPECT_FALSE(edit_->SetBackBitmap(kMissingBitmap));
  EXPECT_EQ(edit_->BitmapWidth(), 168);
  Show();
  edit_->clearFocus();
  EXPECT_EQ(Shot(*edit_), Picture());
}

TEST_F(BitmapEditTest, OwnerHearsOfEveryChangeOnceWithTheTextAndOfQuietOnesNever) {
  ASSERT_TRUE(edit_->SetBackBitmap(IDB_SEARCH_BOX));
  Show();
  QSignalSpy spy(edit_, &CBitmapEdit::searchChanged);
  const auto changes = [&] { return static_cast<int>(spy.size()); };
  QTest::keyClicks(edit_, QStringLiteral("word"));
  EXPECT_EQ(changes(), 4);
  QTest::keyClick(edit_, Qt::Key_Backspace);
  EXPECT_EQ(changes(), 5);
  EXPECT_EQ(edit_->GetText(), "wor");
  QTest::keyClick(edit_, Qt::Key_Left);  // moves the cursor, changes nothing
  EXPECT_EQ(changes(), 5);

  edit_->SetText("abc");
  EXPECT_EQ(changes(), 6);
  edit_->SetText("abc");  // the same text: no change
  EXPECT_EQ(changes(), 6);
  edit_->SetText("词");
  EXPECT_EQ(changes(), 7);

  edit_->SetTextQuietly("");
  EXPECT_EQ(edit_->GetText(), "");
  EXPECT_EQ(changes(), 7);
  QTest::keyClicks(edit_, QStringLiteral("x"));  // quiet was for that one call only
  EXPECT_EQ(changes(), 8);

  std::vector<std::string> texts;
  for (const QList<QVariant>& change : spy) texts.push_back(change.at(0).value<std::string>());
  EXPECT_EQ(texts, (std::vector<std::string>{"w", "wo", "wor", "word", "wor", "abc", "词", "x"}));
}

TEST_F(BitmapEditTest, TellsItsOwnerInsideAnyContainer) {
  // Regression: the box looked for its parent's message handler, so inside a layout's frame or
  // any other container its changes went nowhere.
  auto* frame = new QWidget(&parent_);
  auto* layout = new QHBoxLayout(frame);
  auto* box = new CBitmapEdit;
  layout->addWidget(box);
  QSignalSpy spy(box, &CBitmapEdit::searchChanged);
  QTest::keyClicks(box, QStringLiteral("ab"));
  ASSERT_EQ(spy.size(), 2);
  EXPECT_EQ(spy.at(1).at(0).value<std::string>(), "ab");
}

TEST_F(BitmapEditTest, RepaintsTheWholeBoxAfterEveryChangeAndMouseRelease) {
  ASSERT_TRUE(edit_->SetBackBitmap(IDB_SEARCH_BOX));
  Show();
  QCoreApplication::processEvents();
  const QRegion whole(edit_->rect());
  struct Step {
    const char* name;
    std::function<void()> act;
  } steps[] = {
      {"keystroke", [&] { QTest::keyClicks(edit_, QStringLiteral("a")); }},
      {"mouse release", [&] { QTest::mouseRelease(edit_, Qt::LeftButton, {}, QPoint(30, 10)); }},
      {"quiet text", [&] { edit_->SetTextQuietly(""); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    edit_->painted.clear();
    step.act();
    QCoreApplication::processEvents();
    QRegion all;
    for (const QRegion& region : edit_->painted) all += region;
    EXPECT_EQ(all, whole);
  }
}

// What an input method hands the box when the learner picks the characters.
void Commit(QWidget* widget, const QString& text) {
  QInputMethodEvent event;
  event.setCommitString(text);
  QCoreApplication::sendEvent(widget, &event);
}

TEST_F(BitmapEditTest, TextIsGbkAtTheProgramsSide) {
  QSignalSpy spy(edit_, &CBitmapEdit::searchChanged);
  Commit(edit_, QStringLiteral(u"词库"));
  EXPECT_EQ(edit_->GetText(), "词库");
  EXPECT_EQ(spy.size(), 1);
  edit_->setText(QStringLiteral(u"a\U0001F600b"));  // a character GBK lacks
  EXPECT_EQ(edit_->GetText(), "ab");
  edit_->SetText("词库");
  EXPECT_EQ(edit_->text(), QStringLiteral(u"词库"));
}

}  // namespace
}  // namespace vocabrix
