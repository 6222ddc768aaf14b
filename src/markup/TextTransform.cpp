#include "markup/TextTransform.h"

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

void LowerAscii(std::string& text) {
  ShiftAscii(text, 'A', 'Z', 'a' - 'A');
}

std::string LowerAscii(std::string_view text) {
  std::string lowered(text);
  LowerAscii(lowered);
  return lowered;
}

void UpperAscii(std::string& text) {
  ShiftAscii(text, 'a', 'z', 'A' - 'a');
}

std::string TransformText(std::string_view run, TextTransform transform) {
  std::string text(run);
  switch (transform) {
    case TextTransform::None:
      break;
    case TextTransform::Upper:
      UpperAscii(text);
      break;
    case TextTransform::Lower:
      LowerAscii(text);
      break;
    case TextTransform::Capitalize:
      LowerAscii(text);
      // A byte after a space always starts a character, so no trail byte is raised here.
      for (std::size_t i = 0; i < text.size(); ++i) {
        if ((i == 0 || text[i - 1] == ' ') && text[i] >= 'a' && text[i] <= 'z') {
          text[i] = static_cast<char>(text[i] - 'a' + 'A');
        }
      }
      break;
  }
  return text;
}

}  // namespace vocabrix
