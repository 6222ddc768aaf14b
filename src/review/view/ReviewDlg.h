// CReviewDlg: the review of one study archive, opened from the study view. On top the day's
// progress ("今天：已复习 12，待复习 31，新词 8") and the daily number of new words; below, three
// pages: the card (Space shows the answer, 1 to 4 rate), dictation (the word is heard, the
// learner writes it) and the progress chart. The words come in the session's order (due words,
// oldest due first, then new words up to the daily number); when none is left it says "今天的
// 复习已完成" with the time the next word falls due. When the review log or the next word's
// record cannot be read it says so in the word's place, with the cause ("无法读取复习记录：没有
// 读取该文件的权限"), and goes on once it can be read. Everything works from the keyboard; Escape
// ends the review.
//
// One word is current for both pages: once it is rated (on the card or in dictation) the next
// word is current, while dictation still shows its verdict until Enter. The window keeps up with
// what happens while it is open: reviews appended to the log by other writers (vocabrix-cli,
// another window) are taken in before each word and whenever the log or its folder changes,
// reading only what was appended (ReviewSession::Refresh); a word falling due, and a new day,
// show without a key pressed. A word reviewed elsewhere is not
// rated again here; otherwise the word looked at stays until it is rated. What is typed into the
// daily number belongs to it alone: the number is taken on Enter or when the box is left (its
// arrows at once), and nothing the window does takes the focus from it. A new number opens the
// review again from the archive as stored; when that fails, the box goes back to the number
// before and a message says why.
//
// Contract. It opens the archive's review itself (Open, before showing it) and stores every
// rating at once through the session (the log, then the marks), so nothing waits for it to
// close; a rating that cannot be stored is named in a message and the word stays. A rating is
// never dated before the word's last review (a clock put back). The word's recording is spoken
// through Options::speak when the card or the dictation shows it. User-interface thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <QDialog>
#include <QSize>

#include "app/Database.h"
#include "review/ReviewSession.h"
#include "review/view/ReviewWord.h"

class QFileSystemWatcher;
class QLabel;
class QSpinBox;
class QTabWidget;
class QTimer;

namespace vocabrix::review {

class CardPage;
class DictationPage;
class ProgressChart;

enum class ReviewPage : int { Card = 0, Dictation = 1, Chart = 2 };

class CReviewDlg : public QDialog {
  Q_OBJECT

 public:
  struct Options {
    const DictConnection* db = nullptr;  // the words' whole details; null: the records' own
    std::function<void(int word_id)> speak;
    std::function<std::int64_t()> clock;        // UTC seconds; empty: the system clock
    int new_per_day = kDefaultNewPerDay;        // kFewestNewPerDay to kMostNewPerDay
    int day_start_hour = kDefaultDayStartHour;  // the local hour review days begin
    QSize size;                                 // empty: 720 x 560
  };

  CReviewDlg(QWidget* parent, const CArchiveStore& store, const StudyArchive& archive,
             Options options);
  ~CReviewDlg() override;

  // Reads the archive's review log and shows the first word; false (errno set) when the log
  // cannot be read.
  bool Open();

  const ReviewSession& session() const { return *session_; }
  // The word shown; position 0 once today's review is done.
  const ReviewWord& current() const { return current_; }
  CardPage& card_page() const { return *card_; }
  DictationPage& dictation_page() const { return *dictation_; }
  ProgressChart& chart() const { return *chart_; }
  QLabel& progress_label() const { return *progress_; }
  QSpinBox& new_per_day_box() const { return *new_per_day_; }
  // Brings the window up to date when the next word falls due or the day ends.
  QTimer& due_timer() const { return *due_timer_; }
  void ShowPage(ReviewPage page);
  // The daily number of new words changed by the learner.
  int new_per_day() const;

 signals:
  void newPerDayChanged(int words);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  std::int64_t Now() const;
  // A session of the archive as stored now, with `new_per_day` new words a day, in place of
  // the one open; false (errno set, the old one kept) when it cannot be read.
  bool OpenSession(int new_per_day);
  // Takes in the reviews other writers appended to the log since it was read; true when the
  // session changed. A log that cannot be read becomes the window's log problem.
  bool TakeInNewReviews();
  // Watches the log, and its folder for the log's creation or replacement.
  void WatchLog();
  void OnLogFolderChanged();
  // The current word is still to be reviewed: not reviewed elsewhere since it became current,
  // and still in today's queue.
  bool CurrentStillToReview() const;
  // The session's next word becomes the current one.
  void PickNext();
  // After new reviews or time passing: the current word, kept while it is still to be reviewed.
  void Advance();
  enum class Cause { Learner, Outside };
  // Shows the current word on the page shown, or that the day is done. Asked by the learner it
  // speaks the word and focuses the page; from outside (the log, the clock) it speaks a new word
  // only to an active window and leaves the focus in the daily number.
  void ShowCurrent(Cause cause);
  // Both pages say why the review cannot go on, or else that the day's review is done and when
  // the next word falls due.
  void ShowDone();
  void FocusPage();
  // The window up to date with the log and the clock, without taking away a word looked at.
  void Update();
  void ArmDueTimer();
  // The time of a rating or its preview: now, or the word's last review when the clock says
  // earlier.
  std::int64_t RatingTime() const;
  std::array<QString, kRatingCount> Intervals() const;
  void Rate(Rating rating);
  void Speak();
  void RefreshProgress();
  // A new daily number of new words: the session again with it.
  void Reopen(int new_per_day);

  const CArchiveStore& store_;
  StudyArchive archive_;
  Options options_;
  std::unique_ptr<ReviewSession> session_;
  ReviewWord current_;
  int current_reps_ = 0;  // the current word's reviews when it became current
  bool opened_ = false;
  // Why the review cannot go on, shown in the word's place; empty while it can.
  QString log_problem_;   // the log cannot be read
  QString word_problem_;  // the next word's record cannot be read
  QFileSystemWatcher* log_watcher_ = nullptr;
  QTimer* log_changed_ = nullptr;  // gathers a burst of changes into one update
  QTimer* due_timer_ = nullptr;
  QLabel* progress_ = nullptr;
  QSpinBox* new_per_day_ = nullptr;
  QTabWidget* pages_ = nullptr;
  CardPage* card_ = nullptr;
  DictationPage* dictation_ = nullptr;
  ProgressChart* chart_ = nullptr;
};

// "今天：已复习 12，待复习 31，新词 8".
QString ProgressText(const DayProgress& progress);
// "今天的复习已完成" and, when a word has been reviewed, when the next falls due.
QString DoneText(std::optional<std::int64_t> next_due);

}  // namespace vocabrix::review
