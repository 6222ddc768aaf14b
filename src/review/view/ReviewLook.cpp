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

QFont PhoneticFont(int pixels) {
  QFont font(QString::fromLatin1(kPhoneticFontFace));
  font.setPixelSize(pixels);
  return font;
}

}  // namespace vocabrix::review
