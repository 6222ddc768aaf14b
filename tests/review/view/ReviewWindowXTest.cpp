// The review window on a real X display (Xvfb, Qt's xcb platform; tests/shell/XDisplayMain.cpp),
// typed into by xdotool at full speed, as a learner's keyboard types: a number typed into the
// daily number of new words, then Enter, on either page. The keys come in through the X server
// one after another, each to whatever widget has the focus when it arrives.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QProcess>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTest>

#include "FakeDesktop.h"
#include "ReviewWindowFixture.h"
#include "review/view/CardPage.h"
#include "review/view/DictationPage.h"

namespace vocabrix::review {
namespace {

struct TypedNumberCase {
  const char* name;
  ReviewPage page;
  friend void PrintTo(const TypedNumberCase& row, std::ostream* out) { *out << row.name; }
};

class ReviewWindowXTest : public test::ReviewWindowFixture,
                          public ::testing::WithParamInterface<TypedNumberCase> {
 protected:
  // Runs `program` with `args`, the window's events handled meanwhile.
  static void Run(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    ASSERT_TRUE(process.waitForStarted());
    ASSERT_TRUE(test::WaitUntil([&] { return process.state() == QProcess::NotRunning; }));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  }
};

TEST_P(ReviewWindowXTest, ANumberTypedAtFullSpeedStaysInTheDailyNumber) {
  if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
    GTEST_SKIP() << "xdotool is not installed (scripts/setup installs it)";
  }
  OpenWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  window_->ShowPage(GetParam().page);
  window_->card_page().Reveal();  // on the card, the answer seen
  QSpinBox& box = window_->new_per_day_box();
  const QPoint target = box.mapToGlobal(QPoint(box.width() / 3, box.height() / 2));
  Run(QStringLiteral("xdotool"),
      {QStringLiteral("mousemove"), QString::number(target.x()), QString::number(target.y()),
       QStringLiteral("click"), QStringLiteral("1")});
  ASSERT_TRUE(test::WaitUntil([&] { return box.hasFocus(); }));
  // Everything at once, as fast as the X server takes it: the selection, the number, Enter.
  Run(QStringLiteral("/bin/sh"),
      {QStringLiteral("-c"),
       QStringLiteral("xdotool key ctrl+a && xdotool type --delay 0 30 && xdotool key Return")});
  QWidget& page = GetParam().page == ReviewPage::Card
                      ? static_cast<QWidget&>(window_->card_page())
                      : static_cast<QWidget&>(window_->dictation_page().answer_box());
  // Enter takes the number and hands the keys back to the review.
  test::WaitUntil([&] { return box.value() == 30 && page.hasFocus(); });
  QTest::qWait(300);  // anything still on its way
  EXPECT_EQ(box.value(), 30);
  EXPECT_TRUE(page.hasFocus());
  EXPECT_EQ(LogRecords(), 0);
  EXPECT_EQ(window_->current().position, 1);
  if (GetParam().page == ReviewPage::Card) {
    EXPECT_TRUE(window_->card_page().revealed());
  }
  EXPECT_TRUE(window_->dictation_page().answer_box().text().isEmpty());
  EXPECT_FALSE(window_->dictation_page().answered());
}

INSTANTIATE_TEST_SUITE_P(Pages, ReviewWindowXTest,
                         ::testing::Values(TypedNumberCase{"Card", ReviewPage::Card},
                                           TypedNumberCase{"Dictation", ReviewPage::Dictation}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vocabrix::review
