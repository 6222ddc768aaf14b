/*
 * Builds the review pages' fonts at pixel sizes from the dialogs' face and the phonetic face, and
 * turns plain lines into centred rich text.
 */
#include "review/view/ReviewLook.h"

#include "app/Phonetic.h"
#include "controls/DialogFont.h"

namespace vocabrix::review {

QFont TextFont(int pixels) {
  QFont font = QtFont(DialogFont());
  font.setPixelSize(pixels);
  return font;
}

QFont WordFont(int pixels) {
  QFont font = TextFont(pixels);
  font.setBold(true);
  return font;
}

QString CentredLines(const QString& lines) {
  // Text is escaped before newlines become <br>, so a literal "<" stays visible.
  return QStringLiteral(
             "<table align=\"center\"><tr><td style=\"white-space:pre-wrap\">%1"
             "</td></tr></table>")
      .arg(lines.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")));
}

QFont PhoneticFont(int pixels) {
  QFont font(QString::fromLatin1(kPhoneticFontFace));
  font.setPixelSize(pixels);
  return font;
}

}  // namespace vocabrix::review
