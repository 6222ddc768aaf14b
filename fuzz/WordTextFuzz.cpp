// libFuzzer target for the preparation of explanations: NormalizePosMarks, WrapExplanation,
// HighlightPosMarks and the two list forms, on any bytes. Built and run by `fuzz/run wordtext`.
//
// Checks: wrapping only inserts line breaks, and never inside a double-byte GBK character;
// nothing crashes or hangs.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/WordText.h"

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "word text fuzz: %s\n", what);
    std::abort();
  }
}

bool IsLead(unsigned char c) {
  return c >= 0x81 && c <= 0xFE;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  const std::string wrapped = vocabrix::WrapExplanation(text);
  // Only line breaks were added: dropping the added ones gives the text back.
  std::size_t t = 0;
  for (std::size_t w = 0; w < wrapped.size(); ++w) {
    if (t < text.size() && wrapped[w] == text[t]) {
      // A double-byte character stays whole: its trail byte follows at once.
      if (IsLead(static_cast<unsigned char>(text[t])) && t + 1 < text.size()) {
        Check(w + 1 < wrapped.size() && wrapped[w + 1] == text[t + 1], "a character was cut");
        ++w;
        ++t;
      }
      ++t;
    } else {
      Check(wrapped[w] == '\n', "wrapping changed the text");
    }
  }
  Check(t == text.size(), "wrapping lost bytes");

  std::string marks = text;
  vocabrix::NormalizePosMarks(marks);
  vocabrix::HighlightPosMarks(marks);
  const std::string prepared = vocabrix::PrepareExplanation(text);
  const std::string lines = vocabrix::ExplanationLines(text);
  const std::string one_line = vocabrix::ExplanationOnOneLine(text);
  Check(prepared.size() >= lines.size(), "the breaks and the markup only add");
  (void)one_line;
  return 0;
}
