// The review window driven by keys and clicks as the learner uses it, over an archive of a small
// dictionary: the card, the rating keys and buttons, the daily limit and the end of the day,
// dictation, the chart's figures, and a log that cannot be written.
#include "review/view/ReviewDlg.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QBarSet>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "ArchiveStoreFixture.h"
#include "review/view/CardPage.h"
#include "review/view/DictationPage.h"
#include "review/view/ProgressChart.h"
#include "review/view/ReviewLook.h"

namespace vocabrix::review {
namespace {

using test::kNow;  // 2023-11-14 22:13:20 UTC; the tests run with TZ=UTC
constexpr std::int64_t kMinute = 60;
constexpr std::int64_t kDay = 86400;

class ReviewWindowTest : public test::ArchiveStoreFixture {
 protected:
  void SetUp() override {
    ArchiveStoreFixture::SetUp();
    // Five words with recordings and a transcription of the phonetic font's bytes.
    std::vector<DictWord> words;
    for (const char* word : {"abandon", "ability", "able", "about", "above"}) {
      words.push_back({static_cast<int>(words.size()) + 1, word, "X'bCndXn", 1,
                       "vt.\\n放弃, 抛弃\\nn.\\n放任", 1 | 16});
    }
    Write(words);
    entry_ = Create(store_);
  }
  // Opens the window on the archive as stored now, shown and focused.
  void OpenWindow(int new_per_day = kDefaultNewPerDay) {
    window_ = std::make_unique<CReviewDlg>(
        nullptr, store_, Open(store_, entry_.index_path),
        CReviewDlg::Options{.db = &db_,
                            .speak = [this](int id) { spoken_.push_back(id); },
                            .clock = [this] { return now_; },
                            .new_per_day = new_per_day});
    ASSERT_TRUE(window_->Open());
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    window_->activateWindow();
  }
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window_.get();
    QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
  }
  CardPage& card() { return window_->card_page(); }
  QString Progress() { return window_->progress_label().text(); }
  int LogRecords() {
    struct stat info {};
    const std::string log = CArchiveStore::ReviewLogPath(entry_.index_path);
    return ::stat(log.c_str(), &info) == 0 ? static_cast<int>(info.st_size / 16) : 0;
  }

  CArchiveStore store_ = Store();
  ArchiveEntry entry_;
  std::int64_t now_ = kNow;
  std::vector<int> spoken_;
  std::unique_ptr<CReviewDlg> window_;
};

TEST_F(ReviewWindowTest, SpaceShowsTheAnswerAndTheDigitsRateWithTheirIntervals) {
  OpenWindow();
  EXPECT_EQ(window_->current().position, 1);
  EXPECT_EQ(card().word_label().text(), QStringLiteral("abandon"));
  EXPECT_FALSE(card().phonetic_label().isVisible());
  EXPECT_FALSE(card().explanation_label().isVisible());
  EXPECT_EQ(spoken_, (std::vector<int>{1}));  // the card speaks its word
  EXPECT_EQ(Progress(), QStringLiteral("今天：已复习 0，待复习 0，新词 5"));

  Key(Qt::Key_3);  // no rating before the answer was seen
  EXPECT_EQ(LogRecords(), 0);
  Key(Qt::Key_Space);
  EXPECT_TRUE(card().phonetic_label().isVisible());
  EXPECT_EQ(card().phonetic_label().text(), QStringLiteral("[X'bCndXn]"));  // drawn as IPA
  // The explanation's lines as the details panel lays them out.
  EXPECT_EQ(card().explanation_label().text(),
            CentredLines(QStringLiteral("vt.  放弃, 抛弃\nn.   放任")));
  EXPECT_TRUE(
      card().explanation_label().text().contains(QStringLiteral("vt.  放弃, 抛弃<br>n.   放任")));
  // A new word: Again in 1 minute, Hard 6, Good 10 (the learning steps), Easy in days.
  EXPECT_TRUE(card().rating_button(Rating::Again).text().endsWith(QStringLiteral("1分钟")));
  EXPECT_TRUE(card().rating_button(Rating::Hard).text().endsWith(QStringLiteral("6分钟")));
  EXPECT_TRUE(card().rating_button(Rating::Good).text().endsWith(QStringLiteral("10分钟")));
  EXPECT_TRUE(card().rating_button(Rating::Easy).text().endsWith(QStringLiteral("天")));

  Key(Qt::Key_3);
  EXPECT_EQ(LogRecords(), 1);
  EXPECT_EQ(window_->session().card(1).state, CardState::Learning);
  EXPECT_EQ(window_->current().position, 2);
  EXPECT_FALSE(card().revealed());
  EXPECT_EQ(Progress(), QStringLiteral("今天：已复习 1，待复习 0，新词 4"));

  // The buttons rate as the keys do.
  Key(Qt::Key_Space);
  QTest::mouseClick(&card().rating_button(Rating::Again), Qt::LeftButton);
  EXPECT_EQ(LogRecords(), 2);
  EXPECT_EQ(window_->session().card(2).state, CardState::Learning);
  EXPECT_EQ(window_->current().position, 3);
  // A click on the card shows the answer too.
  QTest::mouseClick(&card(), Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_TRUE(card().revealed());
}

TEST_F(ReviewWindowTest, TheDayEndsAfterTheDailyNewWordsAndTheDueOnesComeBack) {
  OpenWindow(2);
  for (int word = 0; word < 2; ++word) {
    Key(Qt::Key_Space);
    Key(Qt::Key_4);  // Easy: days away
  }
  EXPECT_EQ(window_->current().position, 0);
  EXPECT_FALSE(card().has_card());
  // Easy gives a new word 8 days: it is there from 4:00 that day.
  EXPECT_EQ(window_->session().NextDue(), kNow - kNow % kDay + 8 * kDay + 4 * 3600);
  EXPECT_EQ(DoneText(window_->session().NextDue()),
            QStringLiteral("今天的复习已完成\n下次复习：2023-11-22 04:00"));
  EXPECT_EQ(DoneText(std::nullopt), QStringLiteral("今天的复习已完成"));
  Key(Qt::Key_Space);  // nothing to show
  Key(Qt::Key_3);
  EXPECT_EQ(LogRecords(), 2);

  // The learner allows more new words today: the third comes.
  window_->new_per_day_box().setValue(3);
  EXPECT_EQ(window_->current().position, 3);
  EXPECT_EQ(Progress(), QStringLiteral("今天：已复习 2，待复习 0，新词 1"));

  // Weeks later the two are due, oldest due first, before any new word.
  window_.reset();
  now_ = kNow + 60 * kDay;
  OpenWindow(2);
  EXPECT_EQ(window_->current().position, 1);
  EXPECT_EQ(Progress(), QStringLiteral("今天：已复习 0，待复习 2，新词 2"));
}

TEST_F(ReviewWindowTest, DictationRatesRightAnswersGoodAndMarksTheLettersOfWrongOnes) {
  OpenWindow();
  Key(Qt::Key_2, Qt::ControlModifier);
  DictationPage& dictation = window_->dictation_page();
  ASSERT_TRUE(dictation.isVisible());
  EXPECT_EQ(spoken_, (std::vector<int>{1, 1}));  // the card, then the dictation
  EXPECT_TRUE(dictation.answer_box().hasFocus());

  QTest::keyClicks(&dictation.answer_box(), QStringLiteral("abndon"));
  Key(Qt::Key_Return);
  EXPECT_TRUE(dictation.answered());
  EXPECT_TRUE(dictation.result_label().text().contains(
      QStringLiteral("ab<u style=\"color:#dc0000\">a</u>ndon")));
  EXPECT_EQ(window_->session().card(1).state, CardState::Learning);  // Again
  EXPECT_EQ(window_->session().card(1).lapses, 0);
  EXPECT_EQ(LogRecords(), 1);
  Key(Qt::Key_Return);  // on to the next word
  EXPECT_EQ(window_->current().position, 2);
  EXPECT_TRUE(dictation.answer_box().text().isEmpty());

  QTest::keyClicks(&dictation.answer_box(), QStringLiteral(" Ability"));
  Key(Qt::Key_Return);
  EXPECT_TRUE(dictation.result_label().text().contains(QStringLiteral("ability")));
  EXPECT_FALSE(dictation.result_label().text().contains(QStringLiteral("<u")));
  EXPECT_EQ(LogRecords(), 2);
  // Good on a new word: the 10-minute step, after Again's 1 minute.
  EXPECT_EQ(window_->session().card(2).due, kNow + 10 * kMinute);
  EXPECT_EQ(window_->session().card(1).due, kNow + 1 * kMinute);

  // Enter on an empty box gives no verdict.
  Key(Qt::Key_Return);
  Key(Qt::Key_Return);
  EXPECT_EQ(LogRecords(), 2);
  EXPECT_FALSE(dictation.answered());
}

TEST_F(ReviewWindowTest, TheChartShowsTheReviewsOfTheLastDaysWhatFallsDueAndTheRetention) {
  OpenWindow();
  Key(Qt::Key_3, Qt::ControlModifier);
  EXPECT_EQ(window_->chart().retention_label().text(), QStringLiteral("保持率：近30天还没有复习"));
  // Three days of reviews: two the day before yesterday (one Again), one yesterday, one today.
  window_.reset();
  ReviewSession session(store_);
  ASSERT_TRUE(session.Open(Open(store_, entry_.index_path)));
  ASSERT_TRUE(session.Rate(1, Rating::Easy, kNow - 2 * kDay));
  ASSERT_TRUE(session.Rate(2, Rating::Again, kNow - 2 * kDay));
  ASSERT_TRUE(session.Rate(2, Rating::Easy, kNow - kDay));
  OpenWindow();
  Key(Qt::Key_Space);
  Key(Qt::Key_4);
  Key(Qt::Key_3, Qt::ControlModifier);
  const ProgressChart& chart = window_->chart();
  EXPECT_EQ(chart.retention_label().text(), QStringLiteral("保持率：75%（近30天，4 次复习）"));
  ASSERT_EQ(chart.reviews().count(), kChartDays);
  EXPECT_EQ(chart.reviews().at(kChartDays - 3), 2);
  EXPECT_EQ(chart.reviews().at(kChartDays - 2), 1);
  EXPECT_EQ(chart.reviews().at(kChartDays - 1), 1);
  int due = 0;
  for (int day = 0; day < kChartDays; ++day) due += static_cast<int>(chart.due().at(day));
  EXPECT_EQ(due, 3);  // every reviewed word falls due within the month
  // The days under the bars, in the learner's calendar.
  EXPECT_EQ(DayLabel(kNow, 0), QStringLiteral("11/14"));
  EXPECT_EQ(DayLabel(kNow, -29), QStringLiteral("10/16"));
  EXPECT_EQ(DayLabel(kNow, 17), QStringLiteral("12/1"));
}

TEST_F(ReviewWindowTest, ARatingThatCannotBeStoredIsNamedAndTheWordStays) {
  OpenWindow();
  test::MessageRecorder messages;
  // The archive is deleted from under the window (by the tool, or another copy).
  ASSERT_TRUE(store_.DeleteArchive(entry_.index_path));
  Key(Qt::Key_Space);
  Key(Qt::Key_3);
  ASSERT_EQ(messages.messages().size(), 1u);
  EXPECT_EQ(messages.messages()[0].text, "无法保存这次复习：学习档案可能已被删除或无法写入。");
  EXPECT_EQ(window_->current().position, 1);
  EXPECT_TRUE(card().revealed());
  EXPECT_FALSE(std::filesystem::exists(CArchiveStore::ReviewLogPath(entry_.index_path)));
}

TEST_F(ReviewWindowTest, EscapeEndsTheReview) {
  OpenWindow();
  Key(Qt::Key_Escape);
  EXPECT_FALSE(window_->isVisible());
  EXPECT_EQ(window_->result(), QDialog::Rejected);
}

}  // namespace
}  // namespace vocabrix::review
