// The review window driven by keys and clicks as the learner uses it, over an archive of a small
// dictionary: the card, the rating keys and buttons, the daily limit and the end of the day,
// dictation and its "不会", one current word for both pages, the daily number typed, reviews
// stored elsewhere while the window is open, words falling due and new days without a key, the
// chart's figures, a clock put back, and a log that cannot be written.
#include "review/view/ReviewDlg.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QBarSet>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "FakeDesktop.h"
#include "ReviewWindowFixture.h"
#include "review/view/CardPage.h"
#include "review/view/DictationPage.h"
#include "review/view/ProgressChart.h"
#include "review/view/ReviewLook.h"

namespace vocabrix::review {
namespace {

using test::kNow;  // 2023-11-14 22:13:20 UTC; the tests run with TZ=UTC
constexpr std::int64_t kMinute = 60;
constexpr std::int64_t kDay = 86400;

class ReviewWindowTest : public test::ReviewWindowFixture {
 protected:
  CardPage& card() { return window_->card_page(); }
  DictationPage& dictation() { return window_->dictation_page(); }
  QString Progress() { return window_->progress_label().text(); }
  // The keys go to the active window.
  static void Activate(QWidget& window) {
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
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
  DictationPage& dictation = this->dictation();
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
  // The days under the bars, in the learner's calendar: review days, named by the date they
  // begin on, so that 2:13 the next night is still on 11/14's.
  const std::int64_t today = FiguresOf(window_->session(), kNow).today;
  EXPECT_EQ(DayLabel(today), QStringLiteral("11/14"));
  EXPECT_EQ(DayLabel(today - 29), QStringLiteral("10/16"));
  EXPECT_EQ(DayLabel(today + 17), QStringLiteral("12/1"));
  EXPECT_EQ(FiguresOf(window_->session(), kNow + 4 * 3600).today, today);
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

// The learner's keys go to the widget with the focus, one by one, as fast as they come: a
// number typed into the daily number stays there whole, and the Enter after it rates nothing.
// Before, the first digit took effect at once and the review took the focus, so the next digit
// went into the dictation's answer (or nowhere, on the card) and the Enter checked that answer.
struct TypedNumberCase {
  const char* name;
  ReviewPage page;
  friend void PrintTo(const TypedNumberCase& row, std::ostream* out) { *out << row.name; }
};

class DailyNumberTypedTest : public ReviewWindowTest,
                             public ::testing::WithParamInterface<TypedNumberCase> {};

TEST_P(DailyNumberTypedTest, EveryKeyTypedIntoTheDailyNumberStaysInIt) {
  OpenWindow();
  window_->ShowPage(GetParam().page);
  if (GetParam().page == ReviewPage::Card) Key(Qt::Key_Space);  // the answer seen
  QSpinBox& box = window_->new_per_day_box();
  QTest::mouseClick(box.findChild<QLineEdit*>(), Qt::LeftButton);
  ASSERT_TRUE(box.hasFocus());
  Key(Qt::Key_A, Qt::ControlModifier);
  Key(Qt::Key_3);
  EXPECT_TRUE(box.hasFocus());
  Key(Qt::Key_0);
  Key(Qt::Key_Return);
  EXPECT_EQ(box.value(), 30);
  EXPECT_EQ(window_->new_per_day(), 30);
  EXPECT_EQ(LogRecords(), 0);
  EXPECT_EQ(window_->current().position, 1);
  EXPECT_EQ(Progress(), QStringLiteral("今天：已复习 0，待复习 0，新词 5"));
  // The word looked at stays as it was; Enter handed the keys back to the review.
  if (GetParam().page == ReviewPage::Card) {
    EXPECT_TRUE(card().revealed());
    EXPECT_TRUE(card().hasFocus());
  } else {
    EXPECT_TRUE(dictation().answer_box().text().isEmpty());
    EXPECT_FALSE(dictation().answered());
    EXPECT_TRUE(dictation().answer_box().hasFocus());
  }
  // The arrows change the number at once and leave the keys in the box.
  QTest::mouseClick(box.findChild<QLineEdit*>(), Qt::LeftButton);
  Key(Qt::Key_Down);
  EXPECT_EQ(window_->new_per_day(), 29);
  EXPECT_TRUE(box.hasFocus());
  Key(Qt::Key_End);
  Key(Qt::Key_4);
  Key(Qt::Key_Tab);  // leaving the box takes the number too
  EXPECT_EQ(window_->new_per_day(), 294);
  EXPECT_EQ(LogRecords(), 0);
}

INSTANTIATE_TEST_SUITE_P(Pages, DailyNumberTypedTest,
                         ::testing::Values(TypedNumberCase{"Card", ReviewPage::Card},
                                           TypedNumberCase{"Dictation", ReviewPage::Dictation}),
                         [](const auto& info) { return std::string(info.param.name); });

// The word answered in dictation is done: the card shows the next word, never the one answered.
TEST_F(ReviewWindowTest, AWordAnsweredInDictationIsNotReviewedAgainOnTheCard) {
  OpenWindow();
  Key(Qt::Key_2, Qt::ControlModifier);
  QTest::keyClicks(&dictation().answer_box(), QStringLiteral("abandon"));
  Key(Qt::Key_Return);
  ASSERT_TRUE(dictation().answered());
  EXPECT_EQ(window_->current().position, 2);  // the verdict shows; the next word is current
  Key(Qt::Key_1, Qt::ControlModifier);
  EXPECT_EQ(card().word_label().text(), QStringLiteral("ability"));
  Key(Qt::Key_Space);
  Key(Qt::Key_3);
  EXPECT_EQ(ReviewedPositions(), (std::vector<int>{1, 2}));
  // And back: dictation asks the word after those.
  Key(Qt::Key_2, Qt::ControlModifier);
  EXPECT_FALSE(dictation().answered());
  EXPECT_EQ(window_->current().position, 3);
  QTest::keyClicks(&dictation().answer_box(), QStringLiteral("able"));
  Key(Qt::Key_Return);
  EXPECT_EQ(ReviewedPositions(), (std::vector<int>{1, 2, 3}));
}

// Reviews stored by another writer (here a second session on the same files, as vocabrix-cli
// or a second window stores them) while the window is open: taken in as they come, the log
// created by that writer included, so the word reviewed there is not shown or rated again here
// and the counts are the log's.
TEST_F(ReviewWindowTest, ReviewsStoredElsewhereWhileTheWindowIsOpenAreTakenIn) {
  OpenWindow();
  Key(Qt::Key_Space);
  ASSERT_FALSE(std::filesystem::exists(LogPath()));
  ReviewSession elsewhere(store_);
  ASSERT_TRUE(elsewhere.Open(Open(store_, entry_.index_path)));

  // The first review of the archive: the log appears in its folder.
  ASSERT_TRUE(elsewhere.Rate(1, Rating::Good, kNow));
  ASSERT_TRUE(test::WaitUntil([&] { return window_->current().position == 2; }));
  EXPECT_EQ(card().word_label().text(), QStringLiteral("ability"));
  EXPECT_FALSE(card().revealed());
  EXPECT_EQ(Progress(), QStringLiteral("今天：已复习 1，待复习 0，新词 4"));

  // A review appended to the log as it is.
  ASSERT_TRUE(elsewhere.Rate(2, Rating::Easy, kNow));
  ASSERT_TRUE(test::WaitUntil([&] { return window_->current().position == 3; }));
  EXPECT_EQ(Progress(), QStringLiteral("今天：已复习 2，待复习 0，新词 3"));

  // The window's own review goes after them.
  Key(Qt::Key_Space);
  Key(Qt::Key_3);
  EXPECT_EQ(ReviewedPositions(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(window_->current().position, 4);

  // Stored elsewhere the moment before a key here, with no time to be told of it: the key
  // stores nothing, and the next word shows.
  Key(Qt::Key_Space);
  ASSERT_TRUE(elsewhere.Rate(4, Rating::Hard, kNow));
  Key(Qt::Key_3);
  EXPECT_EQ(ReviewedPositions(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(window_->current().position, 5);
  EXPECT_FALSE(card().revealed());
  EXPECT_EQ(Progress(), QStringLiteral("今天：已复习 4，待复习 0，新词 1"));

  // In dictation the same: the word being written was reviewed elsewhere.
  Key(Qt::Key_2, Qt::ControlModifier);
  QTest::keyClicks(&dictation().answer_box(), QStringLiteral("abo"));
  ASSERT_TRUE(elsewhere.Rate(5, Rating::Good, kNow));
  ASSERT_TRUE(test::WaitUntil([&] { return window_->current().position == 0; }));
  EXPECT_EQ(ReviewedPositions(), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(Progress(), QStringLiteral("今天：已复习 5，待复习 0，新词 0"));
}

// A second window on the same archive: what one stores, the other takes in.
TEST_F(ReviewWindowTest, TwoWindowsOnOneArchiveNeverReviewAWordTwice) {
  OpenWindow();
  std::unique_ptr<CReviewDlg> first = std::move(window_);
  OpenWindow();
  std::unique_ptr<CReviewDlg> second = std::move(window_);
  window_ = std::move(first);
  Activate(*window_);
  Key(Qt::Key_Space);
  Key(Qt::Key_4);
  EXPECT_EQ(window_->current().position, 2);
  ASSERT_TRUE(test::WaitUntil([&] { return second->current().position == 2; }));
  EXPECT_EQ(second->progress_label().text(), Progress());
  Activate(*second);
  Key(Qt::Key_Space);
  Key(Qt::Key_3);
  EXPECT_EQ(ReviewedPositions(), (std::vector<int>{1, 2}));
  ASSERT_TRUE(test::WaitUntil([&] { return window_->current().position == 3; }));
  second.reset();
}

// "不会" in dictation, by its button or by Ctrl+Enter (no answer is typed with it): the word
// shows and is rated Again, with an answer begun or none; once only.
struct DontKnowCase {
  const char* name;
  const char* typed;
  bool by_button;
  friend void PrintTo(const DontKnowCase& row, std::ostream* out) { *out << row.name; }
};

class DontKnowTest : public ReviewWindowTest, public ::testing::WithParamInterface<DontKnowCase> {};

TEST_P(DontKnowTest, DontKnowShowsTheWordAndRatesItAgain) {
  OpenWindow();
  Key(Qt::Key_2, Qt::ControlModifier);
  QTest::keyClicks(&dictation().answer_box(), QString::fromUtf8(GetParam().typed));
  QPushButton* dont_know = nullptr;
  for (QPushButton* button : dictation().findChildren<QPushButton*>()) {
    if (button->text().startsWith(QStringLiteral("不会"))) dont_know = button;
  }
  ASSERT_NE(dont_know, nullptr);
  EXPECT_TRUE(dont_know->text().contains(QStringLiteral("Ctrl+回车")));
  const auto press = [&] {
    if (GetParam().by_button) {
      QTest::mouseClick(dont_know, Qt::LeftButton);
    } else {
      Key(Qt::Key_Return, Qt::ControlModifier);
    }
  };
  press();
  EXPECT_TRUE(dictation().answered());
  EXPECT_TRUE(dictation().result_label().text().contains(QStringLiteral("abandon")));
  EXPECT_FALSE(dictation().result_label().text().contains(QStringLiteral("<u")));
  EXPECT_EQ(dictation().answer_box().text(), QString::fromUtf8(GetParam().typed));
  const std::vector<ReviewEntry> entries = LogEntries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].position, 1);
  EXPECT_EQ(entries[0].rating, Rating::Again);
  press();  // the verdict is given
  EXPECT_EQ(LogRecords(), 1);
  Key(Qt::Key_Return);
  EXPECT_EQ(window_->current().position, 2);
  EXPECT_FALSE(dictation().answered());
  EXPECT_TRUE(dont_know->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Ways, DontKnowTest,
                         ::testing::Values(DontKnowCase{"ButtonWithNothingTyped", "", true},
                                           DontKnowCase{"KeyWithNothingTyped", "", false},
                                           DontKnowCase{"KeyWithAnAnswerBegun", "aba", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A clock put back after a word fell due: the rating is dated at the word's last review, never
// before it.
TEST_F(ReviewWindowTest, AClockPutBackNeverDatesARatingBeforeTheWordsLastReview) {
  OpenWindow(1);
  Key(Qt::Key_Space);
  Key(Qt::Key_1);  // Again: due in a minute
  window_.reset();
  now_ = kNow + 2 * kMinute;
  OpenWindow(1);
  ASSERT_EQ(window_->current().position, 1);
  now_ = kNow - 3600;
  Key(Qt::Key_Space);
  EXPECT_TRUE(card().rating_button(Rating::Good).text().endsWith(QStringLiteral("10分钟")));
  Key(Qt::Key_3);
  const std::vector<ReviewEntry> entries = LogEntries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].time, kNow);
  EXPECT_EQ(window_->session().card(1).due, kNow + 10 * kMinute);
}

// A word falling due while the day is done shows without a key; the window wakes for it (a
// timer woken early waits for the rest).
TEST_F(ReviewWindowTest, AWordFallingDueShowsWithoutAKey) {
  OpenWindow(1);
  Key(Qt::Key_Space);
  Key(Qt::Key_1);  // Again: due in a minute; the day's one new word is used
  ASSERT_EQ(window_->current().position, 0);
  QTimer& timer = window_->due_timer();
  EXPECT_TRUE(timer.isActive());
  EXPECT_EQ(timer.interval(), 60 * 1000);

  now_ = kNow + 20;
  timer.start(0);
  ASSERT_TRUE(test::WaitUntil([&] { return timer.interval() == 40 * 1000; }));
  EXPECT_EQ(window_->current().position, 0);
  EXPECT_FALSE(card().has_card());

  now_ = kNow + kMinute;
  spoken_.clear();
  timer.start(0);
  ASSERT_TRUE(test::WaitUntil([&] { return window_->current().position == 1; }));
  EXPECT_TRUE(card().has_card());
  EXPECT_EQ(card().word_label().text(), QStringLiteral("abandon"));
  EXPECT_EQ(Progress(), QStringLiteral("今天：已复习 1，待复习 1，新词 0"));
  EXPECT_TRUE(card().hasFocus());
  Key(Qt::Key_Space);
  Key(Qt::Key_3);
  EXPECT_EQ(LogRecords(), 2);
}

// The day's words done, the window waits for the next review day (from 4:00 local time), which
// brings new words: in New York the night of the spring clock change is an hour shorter.
struct NewDayCase {
  const char* name;
  const char* zone;
  std::int64_t now;
  std::int64_t next_day;
  friend void PrintTo(const NewDayCase& row, std::ostream* out) { *out << row.name; }
};

class NewDayTest : public ReviewWindowTest, public ::testing::WithParamInterface<NewDayCase> {
 protected:
  void SetUp() override {
    ReviewWindowTest::SetUp();
    ::setenv("TZ", GetParam().zone, 1);
    ::tzset();
  }
  void TearDown() override {
    ReviewWindowTest::TearDown();
    ::setenv("TZ", "UTC", 1);
    ::tzset();
  }
};

TEST_P(NewDayTest, ANewDayBringsNewWordsWithoutAKey) {
  now_ = GetParam().now;
  OpenWindow(1);
  Key(Qt::Key_Space);
  Key(Qt::Key_4);  // Easy: days away
  ASSERT_EQ(window_->current().position, 0);
  QTimer& timer = window_->due_timer();
  EXPECT_EQ(timer.interval(), (GetParam().next_day - GetParam().now) * 1000);
  now_ = GetParam().next_day;
  timer.start(0);
  ASSERT_TRUE(test::WaitUntil([&] { return window_->current().position == 2; }));
  EXPECT_EQ(Progress(), QStringLiteral("今天：已复习 0，待复习 0，新词 1"));
}

INSTANTIATE_TEST_SUITE_P(
    Zones, NewDayTest,
    ::testing::Values(
        NewDayCase{"Utc", "UTC", kNow, 1700020800},  // 2023-11-15 04:00
                                                     // 2024-03-09 22:00 EST, 2024-03-10 04:00 EDT
        NewDayCase{"NewYorkSpringForward", "America/New_York", 1710039600, 1710057600}),
    [](const auto& info) { return std::string(info.param.name); });

// While it lives, this thread obeys the files' permission bits as a learner's program does:
// root's powers to pass them by (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH) leave its effective set
// and come back after (capabilities are each thread's own; the window reads on this one).
class PermissionBitsObeyed {
 public:
  PermissionBitsObeyed() { Set(false); }
  ~PermissionBitsObeyed() { Set(true); }
  PermissionBitsObeyed(const PermissionBitsObeyed&) = delete;
  PermissionBitsObeyed& operator=(const PermissionBitsObeyed&) = delete;

 private:
  static void Set(bool effective) {
    if (::geteuid() != 0) return;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, data) != 0) return;
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
      const std::uint32_t bit = 1u << (cap % 32);
      data[cap / 32].effective =
          effective ? data[cap / 32].effective | bit : data[cap / 32].effective & ~bit;
    }
    static_cast<void>(::syscall(SYS_capset, &header, data));
  }
};

// A file made unreadable (mode 000) while it lives; true when this thread can then no longer
// read it (false: the test cannot have the condition here).
class Unreadable {
 public:
  explicit Unreadable(std::string path) : path_(std::move(path)) {
    ::stat(path_.c_str(), &was_);
    ::chmod(path_.c_str(), 0);
  }
  ~Unreadable() { ::chmod(path_.c_str(), was_.st_mode & 07777); }
  bool holds() const {
    const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) ::close(fd);
    return fd < 0;
  }

 private:
  std::string path_;
  struct stat was_ {};
  PermissionBitsObeyed obeyed_;
};

// The log replaced by a folder of its name, and the log put back, while it lives.
class LogIsAFolder {
 public:
  explicit LogIsAFolder(std::string path) : path_(std::move(path)) {
    bytes_ = test::ReadFileBytes(path_);
    std::filesystem::remove(path_);
    std::filesystem::create_directory(path_);
  }
  ~LogIsAFolder() {
    std::filesystem::remove(path_);
    test::WriteFileBytes(path_, bytes_);
  }
  bool holds() const { return true; }

 private:
  std::string path_;
  std::string bytes_;
};

// A review log that could not be read was not told: the window went on with what it had read
// before, and a rating then failed with a guess ("学习档案可能已被删除"). The cause takes the
// word's place on both pages and nothing is rated until the log can be read again.
struct UnreadableLogCase {
  const char* name;
  std::function<std::function<bool()>(const std::string& log)> make;  // the condition, held
  QString text;
  friend void PrintTo(const UnreadableLogCase& row, std::ostream* out) { *out << row.name; }
};

class UnreadableLogTest : public ReviewWindowTest,
                          public ::testing::WithParamInterface<UnreadableLogCase> {};

TEST_P(UnreadableLogTest, ALogThatCannotBeReadIsNamedInTheWordsPlace) {
  OpenWindow();
  Key(Qt::Key_Space);
  Key(Qt::Key_3);
  ASSERT_EQ(window_->current().position, 2);
  test::MessageRecorder messages;
  {
    // The condition lives in the returned function's captures; it tells whether it holds.
    auto condition = GetParam().make(LogPath());
    if (!condition()) GTEST_SKIP() << "the condition cannot be had here";
    Key(Qt::Key_Space);
    Key(Qt::Key_3);
    EXPECT_EQ(card().done_text(), GetParam().text);
    window_->ShowPage(ReviewPage::Dictation);
    EXPECT_EQ(dictation().done_text(), GetParam().text);
    EXPECT_EQ(window_->current().position, 0);
    EXPECT_TRUE(messages.messages().empty());
    window_->ShowPage(ReviewPage::Card);
  }
  // Readable again: the review goes on where it was, the key pressed meanwhile stored nothing.
  ASSERT_TRUE(test::WaitUntil([&] { return window_->current().position == 2; }));
  EXPECT_EQ(card().done_text(), QString());
  EXPECT_EQ(card().word_label().text(), QStringLiteral("ability"));
  EXPECT_EQ(ReviewedPositions(), std::vector<int>{1});
}

INSTANTIATE_TEST_SUITE_P(
    Causes, UnreadableLogTest,
    ::testing::Values(UnreadableLogCase{"NoReadPermission",
                                        [](const std::string& log) {
                                          auto held = std::make_shared<Unreadable>(log);
                                          return std::function<bool()>(
                                              [held] { return held->holds(); });
                                        },
                                        QStringLiteral("无法读取复习记录：没有读取该文件的权限")},
                      UnreadableLogCase{
                          "AFolderInItsPlace",
                          [](const std::string& log) {
                            auto held = std::make_shared<LogIsAFolder>(log);
                            return std::function<bool()>([held] { return held->holds(); });
                          },
                          QStringLiteral("无法读取复习记录：该名称不是普通文件（而是文件夹、"
                                         "链接、设备或管道）")}),
    [](const auto& info) { return std::string(info.param.name); });

// The next word's record could not be read (the data file cut short, or unreadable), and the
// window said "今天的复习已完成" as if the day's words were done. It names the word and the cause.
TEST_F(ReviewWindowTest, AWordWhoseRecordCannotBeReadIsNamedNotTakenForTheDaysEnd) {
  struct Case {
    const char* name;
    std::function<bool(const std::string& data)> damage;  // true: done
    std::function<void(const std::string& data)> repair;
    QString text;
  };
  const std::string whole =
      test::ReadFileBytes(CArchiveStore::DataFilePath(Open(store_, entry_.index_path)));
  std::unique_ptr<Unreadable> unreadable;
  const Case cases[] = {
      {"the data file cut short after the first word",
       [&](const std::string& data) {
         std::filesystem::resize_file(data, kWordRecordSize);
         return true;
       },
       [&](const std::string& data) { test::WriteFileBytes(data, whole); },
       QStringLiteral("无法读取第 2 个单词：单词文件中缺少这个单词，文件不完整")},
      {"the data file without read permission",
       [&](const std::string& data) {
         unreadable = std::make_unique<Unreadable>(data);
         return unreadable->holds();
       },
       [&](const std::string&) { unreadable.reset(); },
       QStringLiteral("无法读取第 2 个单词：没有读取该文件的权限")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(LogPath());
    OpenWindow();
    const std::string data = CArchiveStore::DataFilePath(window_->session().archive());
    if (!c.damage(data)) {
      c.repair(data);
      continue;  // root's overrides cannot be put aside here
    }
    Key(Qt::Key_Space);
    Key(Qt::Key_3);
    EXPECT_EQ(window_->current().position, 0);
    EXPECT_EQ(card().done_text(), c.text);
    EXPECT_FALSE(card().done_text().contains(QStringLiteral("今天的复习已完成")));
    c.repair(data);
    window_->ShowPage(ReviewPage::Dictation);  // the window looks again
    EXPECT_EQ(window_->current().position, 2);
    window_.reset();
  }
}

// The daily number changed and the review could not be opened again with it: the box kept the
// new number while the review went on with the old one. It goes back and a message says why.
TEST_F(ReviewWindowTest, AFailedReopenPutsTheDailyNumberBackAndSaysWhy) {
  struct Case {
    const char* name;
    std::function<std::shared_ptr<void>()> make;  // the condition, held; null: not had here
    const char* message;                          // GBK
  };
  const std::string folder = dir_.File("study");
  const Case cases[] = {
      {"the study folder cannot be read",
       [&]() -> std::shared_ptr<void> {
         auto held = std::make_shared<Unreadable>(folder);
         return held->holds() ? held : nullptr;
       },
       "无法按每日新词 3 重新打开复习：没有读取该文件的权限。每日新词仍是 20。"},
      {"a folder in the log's place",
       [&]() -> std::shared_ptr<void> { return std::make_shared<LogIsAFolder>(LogPath()); },
       "无法按每日新词 3 重新打开复习：该名称不是普通文件（而是文件夹、链接、设备或管道）。"
       "每日新词仍是 20。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(LogPath());
    OpenWindow();
    Key(Qt::Key_Space);
    Key(Qt::Key_3);  // the log exists
    QSpinBox& box = window_->new_per_day_box();
    QSignalSpy changed(window_.get(), &CReviewDlg::newPerDayChanged);
    test::MessageRecorder messages;
    {
      const std::shared_ptr<void> condition = c.make();
      if (!condition) continue;  // root's overrides cannot be put aside here
      QTest::mouseClick(box.findChild<QLineEdit*>(), Qt::LeftButton);
      Key(Qt::Key_A, Qt::ControlModifier);
      Key(Qt::Key_3);
      Key(Qt::Key_Return);
      EXPECT_EQ(box.value(), 20);
      EXPECT_EQ(window_->new_per_day(), 20);
      EXPECT_EQ(changed.count(), 0);
      ASSERT_EQ(messages.messages().size(), 1u);
      EXPECT_EQ(messages.messages()[0].text, c.message);
    }
    // The same number once the archive can be read takes.
    QTest::mouseClick(box.findChild<QLineEdit*>(), Qt::LeftButton);
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_3);
    Key(Qt::Key_Return);
    EXPECT_EQ(box.value(), 3);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(messages.messages().size(), 1u);
    window_.reset();
  }
}

// The process's bytes read so far (all its threads, every read and pread).
std::int64_t BytesReadByThisProcess() {
  std::ifstream io("/proc/self/io");
  std::string name;
  std::int64_t value = 0;
  while (io >> name >> value) {
    if (name == "rchar:") return value;
  }
  return -1;
}

// Another process appended a review between two of the window's ratings: the window opened the
// whole review again (the archive, and every record of the log), because the log was no longer
// the size it had worked out for it (its own 16 bytes more). It reads what was appended, and
// no more: with a long log the difference is megabytes on every other writer's review.
TEST_F(ReviewWindowTest, AnotherWritersReviewBetweenTwoRatingsIsReadFromWhereTheWindowLeftOff) {
  // 262,144 reviews of the last word (4 MiB), a minute apart, the last a year ago.
  constexpr int kLongLog = 1 << 18;
  std::string log;
  log.reserve(kLongLog * kReviewRecordSize);
  for (int i = 0; i < kLongLog; ++i) {
    unsigned char record[kReviewRecordSize];
    EncodeReview({5, kNow - 365 * kDay - (kLongLog - i) * kMinute, Rating::Good}, record);
    log.append(reinterpret_cast<const char*>(record), sizeof record);
  }
  test::WriteFileBytes(LogPath(), log);
  OpenWindow();
  const int first = window_->current().position;
  Key(Qt::Key_Space);
  Key(Qt::Key_3);
  const int second = window_->current().position;
  ASSERT_NE(second, first);
  ASSERT_NE(second, 0);
  // Another process rates the word shown, the moment before the learner's key.
  ASSERT_EQ(
      test::ExitStatusInChild([&] {
        return AppendReview(LogPath(), {second, kNow, Rating::Easy}, [] { return true; }) ? 0 : 1;
      }),
      0);
  const std::int64_t before = BytesReadByThisProcess();
  ASSERT_GE(before, 0);
  Key(Qt::Key_Space);
  Key(Qt::Key_3);
  const std::int64_t read = BytesReadByThisProcess() - before;
  // The other review stands, this key stored nothing, and the next word shows.
  const std::vector<ReviewEntry> entries = LogEntries();
  ASSERT_EQ(entries.size(), static_cast<std::size_t>(kLongLog + 2));
  EXPECT_EQ(entries[kLongLog].position, first);
  EXPECT_EQ(entries[kLongLog + 1].position, second);
  EXPECT_EQ(entries[kLongLog + 1].rating, Rating::Easy);
  EXPECT_NE(window_->current().position, second);
  EXPECT_TRUE(Progress().startsWith(QStringLiteral("今天：已复习 2，")))
      << Progress().toStdString();
  EXPECT_LT(read, static_cast<std::int64_t>(log.size()) / 4);

  // The window's next rating goes after both, and is taken in alike.
  const int third = window_->current().position;
  Key(Qt::Key_Space);
  Key(Qt::Key_3);
  EXPECT_EQ(LogEntries().back().position, third);
  EXPECT_EQ(window_->session().card(third).reps, 1);
}

}  // namespace
}  // namespace vocabrix::review
