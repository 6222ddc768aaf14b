#include "markup/TextTransform.h"

#include "platform/text/AsciiCase.h"

namespace vocabrix {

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
