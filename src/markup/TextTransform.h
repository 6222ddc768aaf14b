// The style's text transform of GBK text runs (the case changes of platform/text/AsciiCase.h).
//
// Only the ASCII letters change; a double-byte character (lead byte 0x81 to 0xFE and the byte
// after it) is never touched, even when its second byte looks like a letter. Pure functions.
#pragma once

#include <string>
#include <string_view>

namespace vocabrix {

// The text transform of a style record.
enum class TextTransform : int { None = 0, Upper = 1, Lower = 2, Capitalize = 3 };

// The run as the transform shows it. Capitalize lowers the run, then raises a letter that is the
// run's first byte or follows a space; each run is transformed by itself.
std::string TransformText(std::string_view run, TextTransform transform);

}  // namespace vocabrix
