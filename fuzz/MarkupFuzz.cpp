// libFuzzer target for reading markup: text preparation, the tokenizer, tag names and
// attributes, tag search and style sheets. Built and run by fuzz/run (clang with libFuzzer,
// AddressSanitizer and UndefinedBehaviorSanitizer). The input is copied into an exactly sized
// buffer, so a read past the end of the text is reported.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "markup/MarkupText.h"
#include "markup/StyleSheet.h"
#include "markup/TagTable.h"
#include "markup/TextTransform.h"

namespace {

using namespace vocabrix;

void Check(bool condition) {
  if (!condition) std::abort();
}

bool Inside(std::string_view part, std::string_view whole) {
  return part.empty() ||
         (part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size());
}

void ReadAttributes(std::string_view attributes) {
  std::size_t pos = 0;
  while (auto attribute = NextAttribute(attributes, pos)) {
    Check(Inside(attribute->name, attributes) && Inside(attribute->value, attributes));
    Check(!attribute->name.empty() && pos <= attributes.size());
  }
}

void ReadMarkup(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t before = pos;
    const MarkupToken token = NextToken(text, pos);
    Check(pos > before && pos <= text.size());
    Check(Inside(token.run, text) && Inside(token.tag, text));
    (void)TransformText(token.run, 3);
    if (token.tag.empty()) continue;
    const TagParts parts = SplitTagName(token.tag);
    (void)LookupTag(parts.name);
    ReadAttributes(parts.attributes);
  }
  for (std::string_view name : {"table", "tr", "/td", ""}) {
    for (std::size_t at = 0; (at = FindTag(text, at, name)) != std::string_view::npos; ++at) {
      Check(at < text.size() && text[at] == '<');
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::unique_ptr<char[]> bytes(new char[size ? size : 1]);
  if (size) std::memcpy(bytes.get(), data, size);
  const std::string_view input(bytes.get(), size);

  for (bool newline_mode : {true, false}) {
    const std::string prepared = PrepareText(input, newline_mode);
    std::unique_ptr<char[]> exact(new char[prepared.size() ? prepared.size() : 1]);
    if (!prepared.empty()) std::memcpy(exact.get(), prepared.data(), prepared.size());
    ReadMarkup(std::string_view(exact.get(), prepared.size()));
  }
  ReadAttributes(input);

  StyleSheet sheet;
  sheet.SetStyleSheet(input);
  (void)sheet.FindStyleRule(input);
  return 0;
}
