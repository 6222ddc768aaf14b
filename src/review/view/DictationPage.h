// DictationPage: the word is spoken and hidden (its explanation is the hint); the learner types
// it, and Enter checks the answer: a right answer says so, a wrong one shows the word with the
// letters that differ marked. "不会" (the button, or Ctrl+Enter, which typing an answer never
// gives) shows the word as a wrong answer does. The verdict is told by `checked` (its owner
// rates the word: Good when right, Again when wrong or not known); the next Enter asks for the
// next word (`nextRequested`). The page takes no focus of its own accord: its owner focuses it
// (the answer box is its focus proxy).
#pragma once

#include <QWidget>

#include "review/view/ReviewWord.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace vocabrix::review {

class WorkOrDone;

class DictationPage : public QWidget {
  Q_OBJECT

 public:
  explicit DictationPage(QWidget* parent = nullptr);

  // A new word to write: the answer box empty; its owner speaks the word.
  void Ask(const ReviewWord& word);
  // No word: `text` in its place (as CardPage::ShowDone).
  void ShowDone(const QString& text);
  QString done_text() const;

  bool answered() const { return answered_; }
  QLineEdit& answer_box() const { return *answer_; }
  QLabel& result_label() const { return *result_; }
  QPushButton& dont_know_button() const { return *dont_know_; }

 signals:
  void checked(bool right);
  void nextRequested();
  void speakRequested();

 private:
  void OnEnter();
  // "不会": the word shown, as a wrong answer.
  void DontKnow();
  // The verdict is given: the answer stays as typed until the next word.
  void Answered();

  QLabel* hint_ = nullptr;
  QLineEdit* answer_ = nullptr;
  QLabel* result_ = nullptr;
  QPushButton* dont_know_ = nullptr;
  WorkOrDone* task_or_done_ = nullptr;
  ReviewWord word_;
  bool asking_ = false;
  bool answered_ = false;
};

// The word as rich text with the letters `wrong` flags in the wrong colour, underlined.
QString MarkedWord(const QString& word, const std::vector<bool>& wrong);

}  // namespace vocabrix::review
