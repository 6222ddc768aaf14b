// Reading the bytes the writers of vocabrix-cli are given as UTF-8 one character at a time,
// when they need not be UTF-8 (a file path is the file system's bytes): every well-formed
// sequence is a character, every byte outside one stands alone, so that a writer can escape
// such a byte instead of passing it on or losing it.
#pragma once

#include <string_view>

#include "platform/text/Utf8.h"

namespace vocabrix::cli {

// A character that steers a terminal instead of showing: C0 (below U+0020), DEL and C1
// (U+0080 to U+009F).
constexpr bool IsControlChar(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// Calls `character(c, bytes)` for every well-formed UTF-8 sequence of `text` (its code point
// and its bytes) and `stray(byte)` for every byte that belongs to none (a sequence cut short,
// overlong, a surrogate or beyond U+10FFFF, a byte that starts nothing), in order.
template <typename Character, typename Stray>
void ForEachUtf8(std::string_view text, Character character, Stray stray) {
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    const char32_t c = NextCodePoint(text, &pos);
    const std::string_view bytes = text.substr(start, pos - start);
    // NextCodePoint reads a malformed sequence as U+FFFD too; only the real one is three bytes.
    if (c != kReplacementChar || bytes == "\xEF\xBF\xBD") {
      character(c, bytes);
    } else {
      for (char byte : bytes) stray(static_cast<unsigned char>(byte));
    }
  }
}

}  // namespace vocabrix::cli
