// UTF-8 code points, for texts that leave or enter the program in UTF-8 and are looked at one
// character at a time (phonetic transcriptions, command-line arguments).
//
// NextCodePoint never fails: a malformed or cut-off sequence reads as U+FFFD and the position
// moves past it by one byte, or past the whole sequence when only its end is missing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vocabrix {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// A character that steers a terminal instead of showing: C0 (below U+0020), DEL and C1
// (U+0080 to U+009F).
constexpr bool IsControlChar(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// The code point at `*pos` of `text` (below text.size()); advances *pos past it.
char32_t NextCodePoint(std::string_view text, std::size_t* pos);

// Calls `character(c, bytes)` for every well-formed UTF-8 sequence of `text` (its code point
// and its bytes) and `stray(byte)` for every byte that belongs to none (a sequence cut short,
// overlong, a surrogate or beyond U+10FFFF, a byte that starts nothing), in order: for texts that
// need not be UTF-8 (a file path is the file system's bytes), so that a writer can escape such a
// byte instead of passing it on or losing it.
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

// `bytes` (a file name, say) as UTF-8 text: every valid UTF-8 sequence as it is, and every byte
// that begins none, and each ASCII character of `also`, as `prefix` and two upper-case hex
// digits. With the prefix "\\x" a name in another encoding shows which bytes it holds instead of
// replacement characters; with "%" (and also "%") it becomes a URL's path.
std::string EscapeStrayBytes(std::string_view bytes, std::string_view prefix,
                             std::string_view also = {});
// EscapeStrayBytes(bytes, "\\x"): for showing a file name.
std::string Utf8WithByteEscapes(std::string_view bytes);

// Appends `c` in UTF-8 (a surrogate or a value beyond U+10FFFF appends U+FFFD).
void AppendUtf8(std::string& out, char32_t c);

}  // namespace vocabrix
