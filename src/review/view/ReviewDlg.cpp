#include "review/view/ReviewDlg.h"

#include <cerrno>
#include <ctime>

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/TimeText.h"
#include "platform/desktop/MessageBox.h"
#include "platform/raster/GbkQt.h"
#include "platform/text/Gbk.h"
#include "review/view/CardPage.h"
#include "review/view/DictationPage.h"
#include "review/view/ProgressChart.h"
#include "review/view/ReviewLook.h"

namespace vocabrix::review {
namespace {

const DictConnection kNoDictionary;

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
      session_(std::make_unique<ReviewSession>(store_, options_.new_per_day)) {
  setWindowTitle(QStringLiteral("复习【%1】").arg(GbkToQString(FieldText(archive.header.name))));
  setFont(TextFont(12));
  progress_ = new QLabel;
  progress_->setFont(WordFont(13));
  new_per_day_ = new QSpinBox;
  new_per_day_->setRange(0, 500);
  new_per_day_->setValue(options_.new_per_day);
  new_per_day_->setPrefix(QStringLiteral("每日新词 "));
  connect(new_per_day_, &QSpinBox::valueChanged, this, &CReviewDlg::Reopen);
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
  connect(pages_, &QTabWidget::currentChanged, this, [this] { ShowCurrent(); });

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(pages_, 1);
  resize(720, 560);

  connect(card_, &CardPage::rated, this, &CReviewDlg::Rate);
  connect(card_, &CardPage::speakRequested, this, &CReviewDlg::Speak);
  connect(dictation_, &DictationPage::speakRequested, this, &CReviewDlg::Speak);
  connect(dictation_, &DictationPage::checked, this,
          [this](bool right) { Rate(right ? Rating::Good : Rating::Again); });
  connect(dictation_, &DictationPage::nextRequested, this, &CReviewDlg::ShowNext);
  // The pages from the keyboard: Ctrl+1..3 (the digits alone rate a card).
  for (int i = 0; i < 3; ++i) {
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | (Qt::Key_1 + i)), this);
    connect(shortcut, &QShortcut::activated, this,
            [this, i] { ShowPage(static_cast<ReviewPage>(i)); });
  }
}

CReviewDlg::~CReviewDlg() = default;

std::int64_t CReviewDlg::Now() const {
  return options_.clock ? options_.clock() : static_cast<std::int64_t>(std::time(nullptr));
}

bool CReviewDlg::Open() {
  if (!session_->Open(archive_)) return false;
  current_ = ReviewWord();
  ShowNext();
  return true;
}

int CReviewDlg::new_per_day() const {
  return new_per_day_->value();
}

void CReviewDlg::ShowPage(ReviewPage page) {
  pages_->setCurrentIndex(static_cast<int>(page));
}

void CReviewDlg::Reopen(int new_per_day) {
  // The marks the session moved are in the store: the session starts again from the archive
  // as stored.
  StudyArchive stored;
  if (!store_.OpenArchive(stored, archive_.index_path)) return;
  auto session = std::make_unique<ReviewSession>(store_, new_per_day);
  if (!session->Open(stored)) return;
  archive_ = stored;
  session_ = std::move(session);
  options_.new_per_day = new_per_day;
  emit newPerDayChanged(new_per_day);
  ShowNext();
}

void CReviewDlg::ShowNext() {
  const int position = session_->Next(Now());
  current_ = ReviewWord();
  if (position > 0 && !LoadReviewWord(store_, archive_, options_.db ? *options_.db : kNoDictionary,
                                      position, current_)) {
    current_ = ReviewWord();
  }
  RefreshProgress();
  ShowCurrent();
}

void CReviewDlg::ShowCurrent() {
  const auto page = static_cast<ReviewPage>(pages_->currentIndex());
  if (page == ReviewPage::Chart) {
    chart_->Show(FiguresOf(*session_, Now()));
    return;
  }
  if (current_.position == 0) {
    const QString done = DoneText(session_->NextDue());
    card_->ShowDone(done);
    dictation_->ShowDone(done);
    return;
  }
  if (page == ReviewPage::Card) {
    const auto cards = session_->Preview(current_.position, Now());
    std::array<QString, kRatingCount> intervals;
    for (std::size_t i = 0; i < cards.size(); ++i) {
      intervals[i] = GbkToQString(IntervalText(cards[i].due - Now()));
    }
    card_->ShowCard(current_, intervals);
    card_->setFocus();
  } else {
    dictation_->Ask(current_);
  }
  Speak();
}

void CReviewDlg::Speak() {
  if (current_.position > 0 && current_.voice && options_.speak) options_.speak(current_.word_id);
}

void CReviewDlg::Rate(Rating rating) {
  if (current_.position == 0) return;
  bool marks_stored = true;
  if (!session_->Rate(current_.position, rating, Now(), &marks_stored)) {
    ShowMessageBox("无法保存这次复习：学习档案可能已被删除或无法写入。");
    return;
  }
  if (!marks_stored) ShowMessageBox("复习已保存，但单词的标记无法保存。");
  // Dictation shows its verdict until the next Enter; a card goes on at once.
  if (static_cast<ReviewPage>(pages_->currentIndex()) == ReviewPage::Dictation) {
    RefreshProgress();
  } else {
    ShowNext();
  }
}

void CReviewDlg::RefreshProgress() {
  progress_->setText(ProgressText(session_->Progress(Now())));
}

}  // namespace vocabrix::review
