/*
 * Builds the dictation page and checks typed answers. Ask loads a word and opens the answer box;
 * the first Enter compares the typed text with the word as GBK bytes and shows the verdict, and
 * the next Enter asks for the next word. asking_ holds from Ask until ShowDone and answered_ from
 * the verdict until the next Ask, and together they decide what Enter, Ctrl+Enter and the replay
 * button do. MarkedWord turns the per-byte flags of a wrong answer into underlined letters.
 */
#include "review/view/DictationPage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "platform/raster/GbkQt.h"
#include "review/Dictation.h"
#include "review/view/ReviewLook.h"
#include "review/view/WorkOrDone.h"

namespace vocabrix::review {

QString MarkedWord(const QString& word, const std::vector<bool>& wrong) {
  // The flags are per byte of the stored word; a word is ASCII, where bytes and characters are
  // one. Anything else is shown whole, unmarked.
  const bool ascii = static_cast<std::size_t>(word.size()) == wrong.size();
  QString html;
  for (qsizetype i = 0; i < word.size(); ++i) {
    // Each letter is escaped on its own so a character such as < cannot become markup; "cat" with
    // flags {false, true, false} gives c, an underlined a in the wrong colour, then t.
    const QString letter = QString(word[i]).toHtmlEscaped();
    if (ascii && wrong[static_cast<std::size_t>(i)]) {
      html += QStringLiteral("<u style=\"color:%1\">%2</u>").arg(kWrongColour.name(), letter);
    } else {
      html += letter;
    }
  }
  return html;
}

DictationPage::DictationPage(QWidget* parent) : QWidget(parent) {
  auto* task = new QWidget;
  auto* prompt = new QLabel(QStringLiteral("听写：听发音，写出单词，按回车检查"));
  prompt->setFont(TextFont(13));
  auto* again = new QPushButton(QStringLiteral("再听一遍"));
  again->setFocusPolicy(Qt::NoFocus);
  connect(again, &QPushButton::clicked, this, [this] {
    // Replay is asked for only while a word is set; over the done text the button does nothing.
    if (asking_) emit speakRequested();
  });
  dont_know_ = new QPushButton(QStringLiteral("不会（Ctrl+回车）"));
  dont_know_->setToolTip(QStringLiteral("不会写这个词：显示单词，记为“重来”"));
  dont_know_->setFocusPolicy(Qt::NoFocus);
  connect(dont_know_, &QPushButton::clicked, this, &DictationPage::DontKnow);
  // Ctrl+Enter: no answer is typed with it, so it never cuts an answer short.
  for (const Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter}) {
    // Both the main Return key and the keypad Enter are bound, each with Ctrl.
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | enter), this);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, &DictationPage::DontKnow);
  }
  auto* top = new QHBoxLayout;
  top->addWidget(prompt, 1);
  top->addWidget(again);
  top->addWidget(dont_know_);
  hint_ = new QLabel;
  hint_->setWordWrap(true);
  hint_->setFont(TextFont(12));
  hint_->setAlignment(Qt::AlignTop);
  hint_->setTextFormat(Qt::RichText);
  answer_ = new QLineEdit;
  answer_->setFont(WordFont(24));
  answer_->setAlignment(Qt::AlignCenter);
  answer_->setMaxLength(31);
  // returnPressed drives both steps, check and then next, as OnEnter chooses by answered_.
  connect(answer_, &QLineEdit::returnPressed, this, &DictationPage::OnEnter);
  result_ = new QLabel;
  result_->setAlignment(Qt::AlignCenter);
  result_->setFont(WordFont(24));
  result_->setTextFormat(Qt::RichText);
  auto* task_layout = new QVBoxLayout(task);
  task_layout->addLayout(top);
  task_layout->addStretch(1);
  task_layout->addWidget(answer_);
  task_layout->addWidget(result_);
  task_layout->addSpacing(8);
  task_layout->addWidget(hint_, 2);

  task_or_done_ = new WorkOrDone(task);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(task_or_done_);
  // Focusing the page focuses the answer box, so typing goes straight in once the owner focuses
  // the page.
  setFocusProxy(answer_);
}

void DictationPage::Ask(const ReviewWord& word) {
  word_ = word;
  hint_->setText(CentredLines(word.explanation));
  answer_->clear();
  // The box becomes writable and the button enabled again, undoing Answered for the previous word.
  answer_->setReadOnly(false);
  result_->clear();
  task_or_done_->ShowWork();
  dont_know_->setEnabled(true);
  asking_ = true;
  answered_ = false;
}

QString DictationPage::done_text() const {
  return task_or_done_->done_text();
}

void DictationPage::ShowDone(const QString& text) {
  task_or_done_->ShowDone(text);
  // With asking_ false, Enter, Ctrl+Enter and the replay button all do nothing until the next Ask.
  asking_ = false;
  answered_ = false;
}

void DictationPage::OnEnter() {
  if (!asking_) return;
  if (answered_) {
    emit nextRequested();
    return;
  }
  if (answer_->text().trimmed().isEmpty()) return;  // nothing typed yet: no verdict
  // Both texts are turned to GBK, so the flags in check.wrong count GBK bytes, which is what
  // MarkedWord expects.
  const SpellingCheck check =
      CheckSpelling(QStringToGbk(answer_->text()), QStringToGbk(word_.word));
  Answered();
  if (check.right) {
    result_->setText(QStringLiteral("<span style=\"color:%1\">✓ %2</span>")
                         .arg(kRightColour.name(), word_.word.toHtmlEscaped()));
  } else {
    result_->setText(QStringLiteral("✗ %1").arg(MarkedWord(word_.word, check.wrong)));
  }
  // `checked` goes out last, so a receiver that moves straight on with Ask is not undone by the
  // lines above.
  emit checked(check.right);
}

void DictationPage::DontKnow() {
  // With a verdict already given, or with no word, the button and Ctrl+Enter do nothing, so
  // `checked` goes out once per word.
  if (!asking_ || answered_) return;
  Answered();
  // The word shows whole in the wrong colour with no letters marked, since nothing typed was
  // compared.
  result_->setText(QStringLiteral("<span style=\"color:%1\">%2</span>")
                       .arg(kWrongColour.name(), word_.word.toHtmlEscaped()));
  emit checked(false);
}

void DictationPage::Answered() {
  answered_ = true;
  // Read-only keeps the typed answer on view beside the result, and disabling the button keeps the
  // verdict from being given twice.
  answer_->setReadOnly(true);
  dont_know_->setEnabled(false);
}

}  // namespace vocabrix::review
