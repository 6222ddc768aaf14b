// The review window's fonts and colours, in one place for its pages.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

namespace vocabrix::review {

// The dialogs' face ("宋体") at `pixels`.
QFont TextFont(int pixels);
// The word as a card shows it: the dialogs' face, bold.
QFont WordFont(int pixels);
// Transcriptions: the phonetic font, which draws the stored bytes as IPA.
QFont PhoneticFont(int pixels);

// Plain lines as rich text for a label: a block in the middle whose lines start under one another
// (the part-of-speech marks line up) and wrap within the label's width.
QString CentredLines(const QString& lines);

inline const QColor kRightColour{0, 150, 0};
inline const QColor kWrongColour{220, 0, 0};

}  // namespace vocabrix::review
