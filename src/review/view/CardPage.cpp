/*
 * Builds the review card page: the word, its transcription and its explanation sit above a
 * two-page button stack that holds either the reveal button or one button per rating. ShowCard
 * hides the answer and shows the reveal button. Reveal, reached from Space, the button or a click,
 * uncovers the answer and switches to the ratings, and Rate emits `rated` only after that. The
 * flags has_card_ and revealed_ gate every key and button, and ShowDone clears both so that no key
 * acts while the done text shows.
 */
#include "review/view/CardPage.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "review/view/ReviewLook.h"
#include "review/view/WorkOrDone.h"

namespace vocabrix::review {
namespace {

// One label per rating, indexed by the Rating value less one, so index 0 is Again; SetIntervals
// joins each label with its number key and interval.
constexpr const char16_t* kRatingNames[kRatingCount] = {u"重来", u"困难", u"良好", u"简单"};

}  // namespace

CardPage::CardPage(QWidget* parent) : QWidget(parent) {
  // card_or_done_ is built around this widget; ShowCard calls its ShowWork and ShowDone its
  // ShowDone to switch between the card and the done text.
  auto* card = new QWidget;
  word_ = new QLabel;
  word_->setAlignment(Qt::AlignCenter);
  word_->setFont(WordFont(28));
  phonetic_ = new QLabel;
  phonetic_->setAlignment(Qt::AlignCenter);
  phonetic_->setFont(PhoneticFont(16));
  phonetic_->setStyleSheet(QStringLiteral("color: #0000c0"));
  explanation_ = new QLabel;
  explanation_->setAlignment(Qt::AlignTop);
  explanation_->setTextFormat(Qt::RichText);
  explanation_->setWordWrap(true);
  explanation_->setFont(TextFont(14));
  // The word stays where it is when the answer shows.
  for (QLabel* answer : {phonetic_, explanation_}) {
    // The policy is copied, changed and set back, because sizePolicy returns a value.
    QSizePolicy policy = answer->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    answer->setSizePolicy(policy);
  }
  auto* card_layout = new QVBoxLayout(card);
  card_layout->addStretch(1);
  card_layout->addWidget(word_);
  card_layout->addWidget(phonetic_);
  card_layout->addSpacing(8);
  // The explanation gets twice the stretch of the top spacer, so most spare height goes below the
  // word.
  card_layout->addWidget(explanation_, 2);

  card_or_done_ = new WorkOrDone(card);

  auto* show = new QPushButton(QStringLiteral("显示答案（空格）"));
  // No button takes focus, so a focused button never takes Space for itself and the key always
  // reaches the page's shortcut.
  show->setFocusPolicy(Qt::NoFocus);
  connect(show, &QPushButton::clicked, this, &CardPage::Reveal);
  auto* ratings = new QWidget;
  auto* ratings_layout = new QHBoxLayout(ratings);
  ratings_layout->setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i < kRatingCount; ++i) {
    auto* button = new QPushButton;
    button->setFocusPolicy(Qt::NoFocus);
    button->setMinimumHeight(44);
    // Ratings are numbered from 1, so button i rates Rating i + 1; rating_button reverses this
    // with rating - 1.
    const auto rating = static_cast<Rating>(i + 1);
    connect(button, &QPushButton::clicked, this, [this, rating] { Rate(rating); });
    rating_buttons_[static_cast<std::size_t>(i)] = button;
    ratings_layout->addWidget(button);
  }
  // Index 0 is the reveal button and index 1 the ratings; ShowCard and Reveal switch pages by
  // these indices.
  answer_buttons_ = new QStackedWidget;
  answer_buttons_->addWidget(show);
  answer_buttons_->addWidget(ratings);
  // A fixed height, just above the rating buttons' 44, keeps the stack the same height whichever
  // page shows.
  answer_buttons_->setFixedHeight(48);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(card_or_done_, 1);
  layout->addWidget(answer_buttons_);

  // The keys work wherever the focus is inside the page.
  const auto key = [this](const QKeySequence& sequence, auto slot) {
    auto* shortcut = new QShortcut(sequence, this);
    // This context also keeps the keys from acting while the focus is elsewhere in the window.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, slot);
  };
  key(QKeySequence(Qt::Key_Space), [this] { Reveal(); });
  key(QKeySequence(Qt::Key_R), [this] {
    // R asks for the word to be spoken only while a card shows, not over the done text.
    if (has_card_) emit speakRequested();
  });
  for (int i = 0; i < kRatingCount; ++i) {
    const auto rating = static_cast<Rating>(i + 1);
    // Qt::Key_1 + i gives the number keys from 1 upward for the ratings in the buttons' order,
    // Again on 1.
    key(QKeySequence(Qt::Key_1 + i), [this, rating] { Rate(rating); });
  }
  // The page must hold focus itself, since none of its buttons can, so that the shortcuts have a
  // widget to fire in.
  setFocusPolicy(Qt::StrongFocus);
}

void CardPage::ShowCard(const ReviewWord& word,
                        const std::array<QString, kRatingCount>& intervals) {
  word_->setText(word.word);
  // An empty transcription leaves the label empty rather than showing bare brackets; a
  // transcription kæt shows as [kæt].
  phonetic_->setText(word.phonetic.isEmpty() ? QString()
                                             : QStringLiteral("[%1]").arg(word.phonetic));
  explanation_->setText(CentredLines(word.explanation));
  SetIntervals(intervals);
  // Every new card starts hidden with the reveal button showing, even if the previous one was left
  // revealed.
  phonetic_->setVisible(false);
  explanation_->setVisible(false);
  answer_buttons_->setCurrentIndex(0);
  answer_buttons_->setVisible(true);
  card_or_done_->ShowWork();
  // With revealed_ false, Rate ignores the keys 1 to 4 until Reveal runs for this card.
  revealed_ = false;
  has_card_ = true;
}

void CardPage::SetIntervals(const std::array<QString, kRatingCount>& intervals) {
  for (int i = 0; i < kRatingCount; ++i) {
    // For i = 0 with the interval "1分钟" this gives "1 重来\n1分钟": the key number and name on the
    // first line, the interval under it.
    rating_buttons_[static_cast<std::size_t>(i)]->setText(
        QStringLiteral("%1 %2\n%3")
            .arg(i + 1)
            .arg(QString::fromUtf16(kRatingNames[i]), intervals[static_cast<std::size_t>(i)]));
  }
}

void CardPage::Reveal() {
  // Repeated Space or clicks after the reveal, and any reveal with no card, do nothing.
  if (!has_card_ || revealed_) return;
  phonetic_->setVisible(true);
  explanation_->setVisible(true);
  answer_buttons_->setCurrentIndex(1);
  revealed_ = true;
}

QString CardPage::done_text() const {
  return card_or_done_->done_text();
}

void CardPage::ShowDone(const QString& text) {
  card_or_done_->ShowDone(text);
  // Hiding the buttons and clearing both flags makes Space, R, the digits and clicks inert until
  // the next ShowCard.
  answer_buttons_->setVisible(false);
  revealed_ = false;
  has_card_ = false;
}

void CardPage::mousePressEvent(QMouseEvent* event) {
  // The base handler runs first; a press on the page that no child takes then reveals the answer.
  QWidget::mousePressEvent(event);
  Reveal();
}

void CardPage::Rate(Rating rating) {
  // A rating needs the answer seen first.
  if (has_card_ && revealed_) emit rated(rating);
}

}  // namespace vocabrix::review
