#include "platform/text/AsciiCase.h"

#include "platform/text/Gbk.h"

namespace vocabrix {
namespace {

// Moves every single-byte character in [from, to] by `shift`.
void ShiftAscii(std::string& text, char from, char to, int shift) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsLeadByte(text[i])) {
      ++i;  // the trail byte may look like an ASCII letter
    } else if (text[i] >= from && text[i] <= to) {
      text[i] = static_cast<char>(text[i] + shift);
    }
  }
}

}  // namespace

void LowerAscii(std::string& gbk) {
  ShiftAscii(gbk, 'A', 'Z', 'a' - 'A');
}

std::string LowerAscii(std::string_view gbk) {
  std::string lowered(gbk);
  LowerAscii(lowered);
  return lowered;
}

void UpperAscii(std::string& gbk) {
  ShiftAscii(gbk, 'a', 'z', 'A' - 'a');
}

}  // namespace vocabrix
