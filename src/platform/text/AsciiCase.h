// ASCII case folding, as the program compares texts "regardless of case": only the 26 ASCII
// letters change, every other byte stays as it is (no locale, no full-width or accented
// letters).
//
// FoldAscii works on one byte and suits GBK and UTF-8 text alike when it is applied to the bytes
// of single-byte characters (a UTF-8 sequence has no byte below 0x80; a GBK double-byte
// character's second byte may look like a letter, so a caller walking GBK byte by byte must
// skip it). The string functions walk GBK text by its lead bytes and change single-byte
// characters only. Pure functions, any thread.
#pragma once

#include <string>
#include <string_view>

namespace vocabrix {

// 'A' to 'Z' as 'a' to 'z'; any other byte as it is.
constexpr char FoldAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The ASCII capitals of a GBK text's single-byte characters in small letters (in place, or a
// copy); double-byte characters stay whole.
void LowerAscii(std::string& gbk);
std::string LowerAscii(std::string_view gbk);
// The same from small letters to capitals.
void UpperAscii(std::string& gbk);

}  // namespace vocabrix
