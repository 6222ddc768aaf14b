#include "program/PhoneticFont.h"

#include <QByteArray>
#include <QFile>
#include <QFontDatabase>

#include "app/Phonetic.h"

namespace vocabrix {

bool LoadPhoneticFont(const std::string& program_dir) {
  // A file-system path: bytes in the file system's encoding, not GBK.
  QString path = QFile::decodeName(QByteArray::fromStdString(program_dir + kPhoneticFontFile));
  return QFontDatabase::addApplicationFont(path) >= 0;
}

}  // namespace vocabrix
