/*
 * Builds the dialog font once, in a function-local static that C++ initialises only on the first
 * call.
 */
#include "controls/DialogFont.h"

#include <cstring>

namespace vocabrix {

HFONT DialogFont() {
  static const HFONT font = [] {
    LOGFONT description;
    description.lfHeight = -12;
    description.lfWeight = FW_NORMAL;
    description.lfCharSet = DEFAULT_CHARSET;
    std::strcpy(description.lfFaceName, "宋体");
    return CreateFontIndirect(&description);
  }();
  return font;
}

}  // namespace vocabrix
