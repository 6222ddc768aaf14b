// What the writers of vocabrix-cli escape besides the bytes that are no UTF-8 (ForEachUtf8, in
// platform/text/Utf8.h): the characters that steer a terminal.
#pragma once

#include <string_view>

#include "platform/text/Utf8.h"

namespace vocabrix::cli {

// A character that steers a terminal instead of showing: C0 (below U+0020), DEL and C1
// (U+0080 to U+009F).
constexpr bool IsControlChar(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

}  // namespace vocabrix::cli
