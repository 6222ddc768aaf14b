/*
 * Checks the UTF-8 helpers: encoding code points with AppendUtf8 and decoding them back with
 * NextCodePoint, reading malformed input as kReplacementChar, and two ways of escaping only the
 * bytes that are no part of valid UTF-8 while every valid sequence is kept as it is.
 */
#include "platform/text/Utf8.h"

#include <gtest/gtest.h>

#include <vector>

namespace vocabrix {
namespace {

// Decodes a whole text by calling NextCodePoint until pos passes the end; the loop ends only
// because each call advances pos by at least one byte, malformed bytes included.
std::vector<char32_t> CodePoints(std::string_view text) {
  std::vector<char32_t> out;
  for (std::size_t pos = 0; pos < text.size();) out.push_back(NextCodePoint(text, &pos));
  return out;
}

TEST(Utf8, DecodesAndEncodesEveryLength) {
  // One character for each encoded length: 1, 2, 2, 3 and 4 bytes.
  const std::u32string chars = U"a\u00E6\u0259\u8BCD\U0001F600";
  std::string utf8;
  for (char32_t c : chars) AppendUtf8(utf8, c);
  EXPECT_EQ(utf8, "a\xC3\xA6\xC9\x99\xE8\xAF\x8D\xF0\x9F\x98\x80");
  EXPECT_EQ(CodePoints(utf8), std::vector<char32_t>(chars.begin(), chars.end()));
}

TEST(Utf8, MalformedInputReadsAsReplacement) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<char32_t> expected;
  };
  const char32_t R = kReplacementChar;
  const Case cases[] = {
      {"stray continuation byte", "\x80x", {R, 'x'}},
      {"cut off at the end", "a\xE8\xAF", {'a', R}},
      {"cut off before ascii", "\xE8(", {R, '('}},
      {"overlong slash", "\xC0\xAF", {R}},
      {"encoded surrogate", "\xED\xA0\x80", {R}},
      {"beyond unicode", "\xF4\x90\x80\x80", {R}},
      {"invalid lead byte", "\xFF", {R}},
  };
  for (const Case& c : cases) EXPECT_EQ(CodePoints(c.text), c.expected) << c.name;
  std::string out;
  // Encoding a surrogate or a value above U+10FFFF appends the replacement character's three bytes
  // instead.
  AppendUtf8(out, 0xD800);
  AppendUtf8(out, 0x110000);
  EXPECT_EQ(out, "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(Utf8, StrayBytesAreEscapedAndEverythingValidIsKept) {
  const struct {
    const char* name;
    std::string bytes;
    std::string shown;  // with "\x"
    std::string url;    // with "%", '%' escaped too
  } cases[] = {
      {"UTF-8 as it is", "idx_\xE8\xAF\x8D 1%", "idx_\xE8\xAF\x8D 1%", "idx_\xE8\xAF\x8D 1%25"},
      {"a name in GBK", "idx_\xD6\xD0\xCE\xC4", "idx_\\xD6\\xD0\\xCE\\xC4", "idx_%D6%D0%CE%C4"},
      {"a cut sequence, then a valid one", "\xE8\xAF\xE8\xAF\x8D", "\\xE8\\xAF\xE8\xAF\x8D",
       "%E8%AF\xE8\xAF\x8D"},
      {"an encoded replacement character is text", "\xEF\xBF\xBD", "\xEF\xBF\xBD", "\xEF\xBF\xBD"},
      {"an encoded surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80", "%ED%A0%80"},
  };
  // In each case only the bytes that break UTF-8 are escaped: a cut three-byte sequence followed
  // by a whole one escapes just its two bytes, and an encoded replacement character counts as
  // valid text.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf8WithByteEscapes(c.bytes), c.shown);
    EXPECT_EQ(EscapeStrayBytes(c.bytes, "%", "%"), c.url);
  }
}

}  // namespace
}  // namespace vocabrix
