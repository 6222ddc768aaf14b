// CReviewDlg: the review of one study archive, opened from the study view. On top the day's
// progress ("今天：已复习 12，待复习 31，新词 8") and the daily number of new words; below, three
// pages: the card (Space shows the answer, 1 to 4 rate), dictation (the word is heard, the
// learner writes it) and the progress chart. The words come in the session's order (due words,
// oldest due first, then new words up to the daily number); when none is left it says "今天的
// 复习已完成" with the time the next word falls due. Everything works from the keyboard;
// Escape ends the review.
//
// Contract. It opens the archive's review itself (Open, before showing it) and stores every
// rating at once through the session (the log, then the marks), so nothing waits for it to
// close; a rating that cannot be stored is named in a message and the word stays. The word's
// recording is spoken through Options::speak when the card or the dictation shows it.
// User-interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <QDialog>

#include "app/Database.h"
#include "review/ReviewSession.h"
#include "review/view/ReviewWord.h"

class QLabel;
class QSpinBox;
class QTabWidget;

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
    std::function<std::int64_t()> clock;  // UTC seconds; empty: the system clock
    int new_per_day = kDefaultNewPerDay;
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
  void ShowPage(ReviewPage page);
  // The daily number of new words changed by the learner.
  int new_per_day() const;

 signals:
  void newPerDayChanged(int words);

 private:
  std::int64_t Now() const;
  // Shows the session's next word on the page shown, or that the day is done.
  void ShowNext();
  void ShowCurrent();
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
