// WorkOrDone: a review page's work (a card, a word to write) or, once the day's review is done,
// the text that says so, in its place.
#pragma once

#include <QStackedWidget>

class QLabel;

namespace vocabrix::review {

class WorkOrDone : public QStackedWidget {
 public:
  explicit WorkOrDone(QWidget* work, QWidget* parent = nullptr);

  void ShowWork();
  void ShowDone(const QString& text);
  bool done() const { return currentIndex() == 1; }
  // The text shown in the work's place; empty while the work shows.
  QString done_text() const;

 private:
  QLabel* done_ = nullptr;
};

}  // namespace vocabrix::review
