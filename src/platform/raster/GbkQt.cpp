#include "platform/raster/GbkQt.h"

#include "platform/text/Gbk.h"
#include "platform/text/Utf8.h"

namespace vocabrix {

QString GbkToQString(std::string_view gbk) {
  std::string utf8 = GbkToUtf8(gbk);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string QStringToGbk(const QString& text, std::size_t* dropped) {
  // Qt would turn a lone surrogate into '?', a character the learner never typed: drop it and
  // count it like any other character GBK lacks.
  std::string utf8;
  utf8.reserve(static_cast<std::size_t>(text.size()) * 3);
  std::size_t lone = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      AppendUtf8(utf8, QChar::surrogateToUcs4(c, text[++i].unicode()));
    } else if (QChar::isSurrogate(c)) {
      ++lone;
    } else {
      AppendUtf8(utf8, c);
    }
  }
  if (dropped) *dropped += lone;
  return Utf8ToGbk(utf8, dropped);
}

}  // namespace vocabrix
