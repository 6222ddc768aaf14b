// CardPage: the review window's card. It shows the word large; Space (or the "显示答案" button,
// or a click on the card) shows its transcription and explanation, and the four rating buttons,
// each with the interval that rating would give, rate it (or the keys 1 to 4). When the day's
// review is done it says so. It only shows: what a rating does is its owner's, told by
// `rated`.
#pragma once

#include <array>

#include <QWidget>

#include "review/Fsrs.h"
#include "review/view/ReviewWord.h"

class QLabel;
class QPushButton;
class QStackedWidget;

namespace vocabrix::review {

class WorkOrDone;

class CardPage : public QWidget {
  Q_OBJECT

 public:
  explicit CardPage(QWidget* parent = nullptr);

  // A new card: the word alone, the answer hidden. `intervals` are the buttons' intervals,
  // Again first.
  void ShowCard(const ReviewWord& word, const std::array<QString, kRatingCount>& intervals);
  // The buttons' intervals anew (time has passed), the card as it is.
  void SetIntervals(const std::array<QString, kRatingCount>& intervals);
  // The transcription, the explanation and the rating buttons.
  void Reveal();
  // No card: `text` in its place, saying that the day's review is done (and when the next word
  // falls due), or why the review cannot go on.
  void ShowDone(const QString& text);
  // The text in the card's place; empty while a card shows.
  QString done_text() const;

  bool revealed() const { return revealed_; }
  bool has_card() const { return has_card_; }
  QLabel& word_label() const { return *word_; }
  QLabel& phonetic_label() const { return *phonetic_; }
  QLabel& explanation_label() const { return *explanation_; }
  QPushButton& rating_button(Rating rating) const {
    return *rating_buttons_[static_cast<std::size_t>(rating) - 1];
  }

 signals:
  void rated(vocabrix::review::Rating rating);
  void speakRequested();

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void Rate(Rating rating);

  QLabel* word_ = nullptr;
  QLabel* phonetic_ = nullptr;
  QLabel* explanation_ = nullptr;
  WorkOrDone* card_or_done_ = nullptr;
  QStackedWidget* answer_buttons_ = nullptr;  // "显示答案", or the four ratings
  std::array<QPushButton*, kRatingCount> rating_buttons_{};
  bool revealed_ = false;
  bool has_card_ = false;
};

}  // namespace vocabrix::review
