#include "app/Phonetic.h"

#include <QByteArray>
#include <QFile>
#include <QFontDatabase>

namespace vocabrix {
namespace {

// Spellings of the sources that mean one of the table's symbols.
char AliasByte(char16_t c) {
  switch (c) {
    case u'\u0454':  // Cyrillic є
    case u'\u03B5':  // Greek ε
      return 'E';
    case u'\u04D9':  // Cyrillic ә
      return 'X';
    case u'^':
      return 'G';
    case u'\\':
      return 'R';
    default:
      return 0;
  }
}

}  // namespace

std::string PhoneticFromIpa(const QString& ipa, std::size_t* dropped) {
  std::string out;
  std::size_t lost = 0;
  for (QChar qc : ipa) {
    char16_t c = qc.unicode();
    if (c == u'\u00A0') continue;
    char byte = AliasByte(c);
    for (const PhoneticSymbol& symbol : kPhoneticSymbols) {
      if (symbol.ipa == c) byte = symbol.byte;
    }
    if (!byte && c >= 0x20 && c < 0x7F && !(c >= u'A' && c <= u'Z')) byte = static_cast<char>(c);
    if (byte) {
      out += byte;
    } else {
      ++lost;
    }
  }
  if (dropped) *dropped += lost;
  return out;
}

QString PhoneticToIpa(std::string_view stored) {
  QString out;
  out.reserve(static_cast<qsizetype>(stored.size()));
  for (char byte : stored) {
    char16_t c = static_cast<unsigned char>(byte);
    for (const PhoneticSymbol& symbol : kPhoneticSymbols) {
      if (symbol.byte == byte) c = symbol.ipa;
    }
    out += QChar(c);
  }
  return out;
}

bool LoadPhoneticFont(const std::string& program_dir) {
  // A file-system path: bytes in the file system's encoding, not GBK.
  QString path = QFile::decodeName(QByteArray::fromStdString(program_dir + kPhoneticFontFile));
  return QFontDatabase::addApplicationFont(path) >= 0;
}

}  // namespace vocabrix
