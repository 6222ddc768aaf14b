#include "program/PhoneticFont.h"

#include <QByteArray>
#include <QFontDatabase>

#include "app/Phonetic.h"
#include "platform/raster/GdiResource.h"

namespace vocabrix {

bool LoadPhoneticFont(const std::string& program_dir) {
  // Read by the path's own bytes: a program folder named in another encoding than UTF-8 would
  // lose them in a QString path.
  const QByteArray font = ReadFileData(program_dir + kPhoneticFontFile);
  return !font.isEmpty() && QFontDatabase::addApplicationFontFromData(font) >= 0;
}

}  // namespace vocabrix
