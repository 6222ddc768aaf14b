// The review window's fonts and colours, in one place for its pages.
#pragma once

#include <QColor>
#include <QFont>

namespace vocabrix::review {

// The dialogs' face ("宋体") at `pixels`.
QFont TextFont(int pixels);
// The word as a card shows it: the dialogs' face, bold.
QFont WordFont(int pixels);
// Transcriptions: the phonetic font, which draws the stored bytes as IPA.
QFont PhoneticFont(int pixels);

inline const QColor kRightColour{0, 150, 0};
inline const QColor kWrongColour{220, 0, 0};

}  // namespace vocabrix::review
