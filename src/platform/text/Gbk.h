// GBK (code page 936) text at the edge of the program.
//
// Every text the program handles is a GBK byte string. These helpers convert such bytes to and
// from UTF-8 where a text leaves or enters the program, and cut texts at byte counts (glibc's
// iconv converts; no Qt, so the command-line and data tools use it too; Qt's strings are at
// raster/GbkQt.h). Conversions never fail: a byte sequence that does not decode becomes U+FFFD,
// and a character GBK lacks is dropped. All functions are thread-safe.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vocabrix {

// True for a byte that starts a double-byte GBK character (0x81 to 0xFE).
constexpr bool IsLeadByte(unsigned char c) {
  return c >= 0x81 && c <= 0xFE;
}
constexpr bool IsLeadByte(char c) {
  return IsLeadByte(static_cast<unsigned char>(c));
}
// Bytes of the character that starts at `pos` (below text.size()): 2 for a lead byte with a
// byte after it, else 1, so a lead byte as the very last byte counts as one.
constexpr std::size_t CharLengthAt(std::string_view text, std::size_t pos) {
  return IsLeadByte(text[pos]) && pos + 1 < text.size() ? 2 : 1;
}

// GBK bytes -> UTF-8. Undecodable bytes become U+FFFD.
std::string GbkToUtf8(std::string_view gbk);
// Characters GBK lacks (and malformed UTF-8 sequences) are dropped and, when `dropped` is given,
// added to *dropped.
std::string Utf8ToGbk(std::string_view utf8, std::size_t* dropped = nullptr);

// The longest prefix of `text` of at most `max_bytes` bytes that does not split a double-byte
// character. Characters are found by walking from the start with the lead-byte rule.
std::string_view CutAtCharBoundary(std::string_view text, std::size_t max_bytes);

// Copies `text` into a fixed field of `size` bytes: at most size - 1 bytes, cut at the byte
// count (as the record formats do), then a terminating NUL. The rest of the field is zeroed.
void CopyToField(char* field, std::size_t size, std::string_view text);
template <std::size_t N>
void CopyToField(char (&field)[N], std::string_view text) {
  CopyToField(field, N, text);
}

// The text of a NUL-terminated fixed field, never reading past its end.
std::string_view FieldText(const char* field, std::size_t size);
template <std::size_t N>
std::string_view FieldText(const char (&field)[N]) {
  return FieldText(field, N);
}

}  // namespace vocabrix
