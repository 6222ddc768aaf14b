#include "review/view/ReviewDlg.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <limits>

#include <QEvent>
#include <QFile>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "app/TimeText.h"
#include "platform/desktop/MessageBox.h"
#include "platform/raster/GbkQt.h"
#include "platform/text/FileErrors.h"
#include "platform/text/Gbk.h"
#include "review/view/CardPage.h"
#include "review/view/DictationPage.h"
#include "review/view/ProgressChart.h"
#include "review/view/ReviewLook.h"

namespace vocabrix::review {
namespace {

const DictConnection kNoDictionary;

// Changes to the log come in bursts (a writer's lock, its append): one update after them.
constexpr int kLogSettleMs = 50;

QString FileName(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

// The schedule with `new_per_day` new words a day.
ScheduleParameters WithNewPerDay(int new_per_day) {
  ScheduleParameters parameters;
  parameters.new_per_day = new_per_day;
  return parameters;
}

}  // namespace

QString ProgressText(const DayProgress& progress) {
  return QStringLiteral("今天：已复习 %1，待复习 %2，新词 %3")
      .arg(progress.reviewed)
      .arg(progress.due)
      .arg(progress.new_words);
}

QString DoneText(std::optional<std::int64_t> next_due) {
  QString text = QStringLiteral("今天的复习已完成");
  if (next_due) {
    text +=
        QStringLiteral("\n下次复习：%1")
            .arg(GbkToQString(
                FormatTimeText(static_cast<std::time_t>(*next_due), kTimeDateTime).substr(0, 16)));
  }
  return text;
}

CReviewDlg::CReviewDlg(QWidget* parent, const CArchiveStore& store, const StudyArchive& archive,
                       Options options)
    : QDialog(parent),
      store_(store),
      archive_(archive),
      options_(std::move(options)),
      session_(std::make_unique<ReviewSession>(store_, WithNewPerDay(options_.new_per_day),
                                               ReviewCalendar(options_.day_start_hour))) {
  setWindowTitle(QStringLiteral("复习【%1】").arg(GbkToQString(FieldText(archive.header.name))));
  setFont(TextFont(12));
  progress_ = new QLabel;
  progress_->setFont(WordFont(13));
  new_per_day_ = new QSpinBox;
  new_per_day_->setRange(kFewestNewPerDay, kMostNewPerDay);
  new_per_day_->setValue(options_.new_per_day);
  new_per_day_->setPrefix(QStringLiteral("每日新词 "));
  // The number typed is taken whole (Enter, or leaving the box), never digit by digit.
  new_per_day_->setKeyboardTracking(false);
  connect(new_per_day_, &QSpinBox::valueChanged, this, &CReviewDlg::Reopen);
  // Enter in the box hands the keys back to the review.
  connect(new_per_day_, &QSpinBox::editingFinished, this, [this] {
    if (new_per_day_->hasFocus()) FocusPage();
  });
  auto* top = new QHBoxLayout;
  top->addWidget(progress_, 1);
  top->addWidget(new_per_day_);

  card_ = new CardPage;
  dictation_ = new DictationPage;
  chart_ = new ProgressChart;
  pages_ = new QTabWidget;
  pages_->addTab(card_, QStringLiteral("卡片"));
  pages_->addTab(dictation_, QStringLiteral("听写"));
  pages_->addTab(chart_, QStringLiteral("进度"));
  pages_->tabBar()->setFocusPolicy(Qt::NoFocus);
  connect(pages_, &QTabWidget::currentChanged, this, [this] {
    Advance();
    ShowCurrent(Cause::Learner);
  });

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(pages_, 1);
  resize(options_.size.isEmpty() ? QSize(720, 560) : options_.size);

  connect(card_, &CardPage::rated, this, &CReviewDlg::Rate);
  connect(card_, &CardPage::speakRequested, this, &CReviewDlg::Speak);
  connect(dictation_, &DictationPage::speakRequested, this, &CReviewDlg::Speak);
  connect(dictation_, &DictationPage::checked, this,
          [this](bool right) { Rate(right ? Rating::Good : Rating::Again); });
  connect(dictation_, &DictationPage::nextRequested, this, [this] {
    Advance();
    ShowCurrent(Cause::Learner);
  });
  // The pages from the keyboard: Ctrl+1..3 (the digits alone rate a card).
  for (int i = 0; i < 3; ++i) {
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | (Qt::Key_1 + i)), this);
    connect(shortcut, &QShortcut::activated, this,
            [this, i] { ShowPage(static_cast<ReviewPage>(i)); });
  }

  log_watcher_ = new QFileSystemWatcher(this);
  connect(log_watcher_, &QFileSystemWatcher::directoryChanged, this,
          &CReviewDlg::OnLogFolderChanged);
  connect(log_watcher_, &QFileSystemWatcher::fileChanged, this, &CReviewDlg::OnLogFolderChanged);
  log_changed_ = new QTimer(this);
  log_changed_->setSingleShot(true);
  log_changed_->setInterval(kLogSettleMs);
  connect(log_changed_, &QTimer::timeout, this, &CReviewDlg::Update);
  due_timer_ = new QTimer(this);
  due_timer_->setSingleShot(true);
  due_timer_->setTimerType(Qt::PreciseTimer);
  connect(due_timer_, &QTimer::timeout, this, &CReviewDlg::Update);
}

CReviewDlg::~CReviewDlg() = default;

std::int64_t CReviewDlg::Now() const {
  return options_.clock ? options_.clock() : static_cast<std::int64_t>(std::time(nullptr));
}

bool CReviewDlg::Open() {
  if (!session_->Open(archive_)) return false;
  opened_ = true;
  WatchLog();
  current_ = ReviewWord();
  Advance();
  ShowCurrent(Cause::Learner);
  return true;
}

bool CReviewDlg::OpenSession(int new_per_day) {
  // The marks the session moved are in the store: the session starts again from the archive
  // as stored.
  StudyArchive stored;
  if (!store_.OpenArchive(stored, archive_.index_path)) return false;
  auto session = std::make_unique<ReviewSession>(store_, WithNewPerDay(new_per_day),
                                                 ReviewCalendar(options_.day_start_hour));
  if (!session->Open(stored)) return false;
  archive_ = stored;
  session_ = std::move(session);
  log_problem_.clear();
  return true;
}

bool CReviewDlg::TakeInNewReviews() {
  bool changed = false;
  if (!session_->Refresh(&changed)) {
    log_problem_ =
        QStringLiteral("无法读取复习记录：%1").arg(GbkToQString(ReadFailureCause(errno)));
    return false;
  }
  log_problem_.clear();
  return changed;
}

void CReviewDlg::WatchLog() {
  const QString log = FileName(CArchiveStore::ReviewLogPath(archive_.index_path));
  const QString folder = log.left(log.lastIndexOf(QLatin1Char('/')) + 1);
  if (!folder.isEmpty() && !log_watcher_->directories().contains(folder)) {
    log_watcher_->addPath(folder);
  }
  // A log created or replaced since: watched anew (a removed file leaves the watch).
  if (!log_watcher_->files().contains(log) && QFile::exists(log)) log_watcher_->addPath(log);
}

void CReviewDlg::OnLogFolderChanged() {
  WatchLog();
  log_changed_->start();
}

int CReviewDlg::new_per_day() const {
  return new_per_day_->value();
}

void CReviewDlg::ShowPage(ReviewPage page) {
  pages_->setCurrentIndex(static_cast<int>(page));
}

void CReviewDlg::Reopen(int new_per_day) {
  if (!OpenSession(new_per_day)) {
    const QString cause = GbkToQString(ReadFailureCause(errno));
    {
      const QSignalBlocker quiet(new_per_day_);
      new_per_day_->setValue(options_.new_per_day);
    }
    ShowMessageBox(
        QStringToGbk(QStringLiteral("无法按每日新词 %1 重新打开复习：%2。每日新词仍是 %3。")
                         .arg(new_per_day)
                         .arg(cause)
                         .arg(options_.new_per_day)));
    return;
  }
  options_.new_per_day = new_per_day;
  emit newPerDayChanged(new_per_day);
  Update();
}

bool CReviewDlg::CurrentStillToReview() const {
  if (!log_problem_.isEmpty()) return false;
  if (current_.position < 1 || current_.position > session_->word_count()) return false;
  if (session_->card(current_.position).reps != current_reps_) return false;
  const std::vector<int> queue = session_->Queue(Now());
  return std::ranges::find(queue, current_.position) != queue.end();
}

void CReviewDlg::PickNext() {
  current_ = ReviewWord();
  current_reps_ = 0;
  word_problem_.clear();
  // Nothing is reviewed while the log cannot be read: a rating could not be stored.
  const int position = log_problem_.isEmpty() ? session_->Next(Now()) : 0;
  if (position == 0) return;
  if (LoadReviewWord(store_, session_->archive(), options_.db ? *options_.db : kNoDictionary,
                     position, current_)) {
    current_reps_ = session_->card(position).reps;
  } else {
    word_problem_ = QStringLiteral("无法读取第 %1 个单词：%2")
                        .arg(position)
                        .arg(GbkToQString(ReadFailureCause(errno)));
    current_ = ReviewWord();
  }
}

void CReviewDlg::Advance() {
  TakeInNewReviews();
  if (!CurrentStillToReview()) PickNext();
  RefreshProgress();
  ArmDueTimer();
}

void CReviewDlg::ShowCurrent(Cause cause) {
  const auto page = static_cast<ReviewPage>(pages_->currentIndex());
  if (page == ReviewPage::Chart) {
    chart_->Show(FiguresOf(*session_, Now()));
    return;
  }
  if (current_.position == 0) {
    ShowDone();
    if (cause == Cause::Learner || !new_per_day_->hasFocus()) FocusPage();
    return;
  }
  if (page == ReviewPage::Card) {
    card_->ShowCard(current_, Intervals());
  } else {
    dictation_->Ask(current_);
  }
  if (cause == Cause::Learner || !new_per_day_->hasFocus()) FocusPage();
  if (cause == Cause::Learner || isActiveWindow()) Speak();
}

void CReviewDlg::ShowDone() {
  const QString done = !log_problem_.isEmpty()    ? log_problem_
                       : !word_problem_.isEmpty() ? word_problem_
                                                  : DoneText(session_->NextDue());
  card_->ShowDone(done);
  dictation_->ShowDone(done);
}

void CReviewDlg::FocusPage() {
  switch (static_cast<ReviewPage>(pages_->currentIndex())) {
    case ReviewPage::Card:
      card_->setFocus();
      break;
    case ReviewPage::Dictation:
      dictation_->setFocus();
      break;
    case ReviewPage::Chart:
      pages_->setFocus();
      break;
  }
}

void CReviewDlg::Update() {
  const int shown = current_.position;
  Advance();
  const auto page = static_cast<ReviewPage>(pages_->currentIndex());
  if (page == ReviewPage::Chart) {
    chart_->Show(FiguresOf(*session_, Now()));
  } else if (page == ReviewPage::Dictation && dictation_->answered()) {
    // The verdict stays until Enter; the word current by then comes next.
  } else if (current_.position != shown) {
    ShowCurrent(Cause::Outside);
  } else if (shown == 0) {
    ShowDone();  // still done or failing; when the next word falls due, or why, may have changed
  } else if (page == ReviewPage::Card) {
    card_->SetIntervals(Intervals());
  }
}

void CReviewDlg::ArmDueTimer() {
  const std::int64_t now = Now();
  // The next review day brings new words; a word falling due comes at the start of its day
  // or at its step's time.
  std::int64_t next = session_->NextDayStart(now);
  if (const auto due = session_->NextDueAfter(now)) next = std::min(next, *due);
  // At least a second ahead (both times are later than now); an interval is an int of
  // milliseconds.
  const std::int64_t ms =
      std::clamp<std::int64_t>((next - now) * 1000, 1000, std::numeric_limits<int>::max());
  due_timer_->start(static_cast<int>(ms));
}

std::int64_t CReviewDlg::RatingTime() const {
  return std::max(Now(), session_->card(current_.position).last_review);
}

std::array<QString, kRatingCount> CReviewDlg::Intervals() const {
  const std::int64_t time = RatingTime();
  const auto cards = session_->Preview(current_.position, time);
  std::array<QString, kRatingCount> intervals;
  for (std::size_t i = 0; i < cards.size(); ++i) {
    intervals[i] = GbkToQString(IntervalText(cards[i].due - time));
  }
  return intervals;
}

void CReviewDlg::Speak() {
  if (current_.position > 0 && current_.voice && options_.speak) options_.speak(current_.word_id);
}

void CReviewDlg::Rate(Rating rating) {
  if (current_.position == 0) return;
  // Reviewed elsewhere since it was shown: that review stands, this one is not stored. A log
  // that can no longer be read is shown instead.
  if ((TakeInNewReviews() && session_->card(current_.position).reps != current_reps_) ||
      !log_problem_.isEmpty()) {
    Update();
    return;
  }
  bool marks_stored = true;
  if (!session_->Rate(current_.position, rating, RatingTime(), &marks_stored)) {
    ShowMessageBox("无法保存这次复习：学习档案可能已被删除或无法写入。");
    return;
  }
  if (!marks_stored) ShowMessageBox("复习已保存，但单词的标记无法保存。");
  Advance();
  // Dictation shows its verdict until the next Enter; a card goes on at once.
  if (static_cast<ReviewPage>(pages_->currentIndex()) != ReviewPage::Dictation) {
    ShowCurrent(Cause::Learner);
  }
}

void CReviewDlg::RefreshProgress() {
  progress_->setText(ProgressText(session_->Progress(Now())));
}

void CReviewDlg::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // Back at the window after a while elsewhere: up to date before a key is pressed.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && opened_) Update();
}

}  // namespace vocabrix::review
