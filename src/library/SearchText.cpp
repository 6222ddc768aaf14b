#include "library/SearchText.h"

#include "platform/text/AsciiCase.h"
#include "platform/text/Gbk.h"

namespace vocabrix {
namespace {

// The ASCII character a double-byte character stands for at full width, or 0.
char HalfWidth(unsigned char lead, unsigned char trail) {
  if (lead == 0xA3 && trail >= 0xA1 && trail <= 0xFD && trail != 0xA4) {
    return static_cast<char>(trail - 0x80);
  }
  if (lead == 0xA1) {
    switch (trail) {
      case 0xA1:
        return ' ';
      case 0xAB:
        return '~';
      case 0xE7:
        return '$';
      default:
        break;
    }
  }
  return 0;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The normalized text; with `lower`, ASCII capitals (single-byte characters only) in lower case.
std::string Normalize(std::string_view text, bool lower) {
  std::string out;
  out.reserve(text.size());
  std::size_t content_end = 0;  // the end of the last character that is no blank
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = CharLengthAt(text, pos);
    char c = text[pos];
    if (length == 2) {
      c = HalfWidth(static_cast<unsigned char>(text[pos]),
                    static_cast<unsigned char>(text[pos + 1]));
      if (c == 0) {
        out.append(text.substr(pos, 2));
        content_end = out.size();
        pos += 2;
        continue;
      }
    }
    pos += length;
    if (IsBlank(c) && out.empty()) continue;
    if (lower) c = FoldAscii(c);
    out += c;
    if (!IsBlank(c)) content_end = out.size();
  }
  out.resize(content_end);
  return out;
}

}  // namespace

std::string NormalizeSearchText(std::string_view text) {
  return Normalize(text, false);
}

std::string FoldSearchText(std::string_view text) {
  return Normalize(text, true);
}

}  // namespace vocabrix
