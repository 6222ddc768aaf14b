/*
 * Decodes and encodes UTF-8 by hand: NextCodePoint checks each sequence, ForEachUtf8 sorts its
 * results into characters and stray bytes, and EscapeStrayBytes builds on that split.
 */
#include "platform/text/Utf8.h"

namespace vocabrix {

char32_t NextCodePoint(std::string_view text, std::size_t* pos) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(*pos);
  std::size_t length = 0;
  char32_t c = 0;
  char32_t minimum = 0;
  if (lead < 0x80) {
    ++*pos;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    // The minimum rejects overlong forms: C0 80 decodes to 0, below 0x80, and reads as U+FFFD.
    length = 2, c = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, c = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, c = lead & 0x07, minimum = 0x10000;
  } else {
    // A continuation byte or 0xF8 to 0xFF cannot start a sequence, so one byte is consumed.
    ++*pos;
    return kReplacementChar;
  }
  std::size_t i = 1;
  // Stops at the first byte that is not a continuation, so that byte is read again as its own
  // character: E4 41 consumes only E4, then yields 'A'.
  for (; i < length && *pos + i < text.size() && (byte(*pos + i) & 0xC0) == 0x80; ++i) {
    c = (c << 6) | (byte(*pos + i) & 0x3F);
  }
  *pos += i;
  // Cut short, overlong, a surrogate or beyond Unicode.
  if (i < length || c < minimum || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
    return kReplacementChar;
  }
  return c;
}

std::string EscapeStrayBytes(std::string_view bytes, std::string_view prefix,
                             std::string_view also) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size());
  const auto escape = [&](unsigned char byte) {
    out += prefix;
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
  };
  ForEachUtf8(
      bytes,
      [&](char32_t c, std::string_view sequence) {
        // Only ASCII characters are checked against `also`; longer sequences pass through
        // unchanged.
        if (c < 0x80 && also.find(static_cast<char>(c)) != std::string_view::npos) {
          escape(static_cast<unsigned char>(c));
        } else {
          out += sequence;
        }
      },
      escape);
  return out;
}

std::string Utf8WithByteEscapes(std::string_view bytes) {
  return EscapeStrayBytes(bytes, "\\x");
}

void AppendUtf8(std::string& out, char32_t c) {
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = kReplacementChar;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    // c is at most 0x10FFFF here, so the lead byte is at most 0xF4.
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace vocabrix
