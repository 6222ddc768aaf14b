/*
 * Holds the caller's work widget as page 0 of a stack and a centred, word-wrapped label as page 1;
 * ShowDone sets the label's text and switches to it, ShowWork switches back.
 */
#include "review/view/WorkOrDone.h"

#include <QLabel>

#include "review/view/ReviewLook.h"

namespace vocabrix::review {

WorkOrDone::WorkOrDone(QWidget* work, QWidget* parent) : QStackedWidget(parent) {
  done_ = new QLabel;
  done_->setAlignment(Qt::AlignCenter);
  done_->setWordWrap(true);
  done_->setFont(TextFont(14));
  addWidget(work);
  addWidget(done_);
}

void WorkOrDone::ShowWork() {
  setCurrentIndex(0);
}

QString WorkOrDone::done_text() const {
  return done() ? done_->text() : QString();
}

void WorkOrDone::ShowDone(const QString& text) {
  done_->setText(text);
  setCurrentIndex(1);
}

}  // namespace vocabrix::review
