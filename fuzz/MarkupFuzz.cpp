// libFuzzer target for the markup: text preparation, the tokenizer, tag names and attributes,
// tag search, attribute values, style sheets, declarations and tag styles; then the layout:
// Measure and Draw of the input as markup into a small bitmap (wrapped or not, colours on or
// off), hit tests, hover and clicks, animation steps and a redraw. Built and run by fuzz/run
// (clang with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer). The input is copied
// into an exactly sized buffer, so a read past the end of the text is reported.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include <QGuiApplication>

#include "markup/Declarations.h"
#include "markup/LayoutLimits.h"
#include "markup/MarkupRenderer.h"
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

void ReadValue(const MarkupRenderer& renderer, std::string_view value) {
  (void)renderer.ParseColor(value, 0x123456);
  Check(renderer.ParseLength(value, 16, true) >= 0);
  Check(renderer.ParseLength(value, 0, false) >= 0);
  (void)renderer.ImageStyle(value);
  StyleRecord record;
  ApplyFontStyleLetters(value, record);
}

void ReadAttributes(const MarkupRenderer& renderer, std::string_view attributes) {
  std::size_t pos = 0;
  while (auto attribute = NextAttribute(attributes, pos)) {
    Check(Inside(attribute->name, attributes) && Inside(attribute->value, attributes));
    Check(!attribute->name.empty() && pos <= attributes.size());
    ReadValue(renderer, attribute->value);
  }
}

void ReadMarkup(MarkupRenderer& renderer, std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t before = pos;
    const MarkupToken token = NextToken(text, pos);
    Check(pos > before && pos <= text.size());
    Check(Inside(token.run, text) && Inside(token.tag, text));
    (void)TransformText(token.run, TextTransform::Capitalize);
    if (token.tag.empty()) continue;
    const TagParts parts = SplitTagName(token.tag);
    ReadAttributes(renderer, parts.attributes);
    Check(renderer.ReadTagCount(parts.attributes) >= 0);
    if (const TagInfo* tag = LookupTag(parts.name)) {
      renderer.ApplyTagStyle(*tag, parts.end, parts.attributes);
    }
  }
  for (std::string_view name : {"table", "tr", "/td", ""}) {
    for (std::size_t at = 0; (at = FindTag(text, at, name)) != std::string_view::npos; ++at) {
      Check(at < text.size() && text[at] == '<');
    }
  }
}

// Lays the markup out in a rectangle of up to 90 x 60 pixels and draws it into a 24 x 16
// bitmap (what falls outside is clipped by the raster layer, which has a fuzz target of its
// own, so the time goes to the layout); the first byte chooses the wrap width and whether
// colours are on.
void LayOut(std::string_view input) {
  const unsigned char choice = input.empty() ? 0 : static_cast<unsigned char>(input[0]);
  MarkupRenderer renderer;
  renderer.SetHoverNotify([](int) {});
  renderer.SetLinkNotify([](const std::string&) {});
  renderer.SetDocumentOpener([](std::string_view) { return false; });
  renderer.SetWrapWidth((choice & 0x80) ? 0 : choice & 0x7F);
  renderer.SetColorsEnabled((choice & 0x1) == 0);
  BackBuffer canvas(24, 16);
  const SIZE size = renderer.Measure(canvas.dc(), input);
  Check(size.cx >= 0 && size.cy >= 0 && size.cx <= kMaxCoordinate + 1 &&
        size.cy <= kMaxCoordinate + 1);
  const RECT area{2, 2, 2 + std::min(size.cx, 90), 2 + std::min(size.cy, 60)};
  renderer.Draw(canvas.dc(), area);
  for (const HotArea& hot : renderer.hot_areas()) {
    const POINT inside{hot.rect.left, hot.rect.top};
    Check(renderer.HitTest(inside) >= 0);
    renderer.TrackPointer(inside);
    renderer.ClickAt(inside);
  }
  renderer.TrackPointer(POINT{-5, -5});
  renderer.AdvanceAnimations();
  renderer.Draw(canvas.dc(), area);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Text is drawn with Qt's fonts, which need an application; nothing is shown.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::unique_ptr<char[]> bytes(new char[size ? size : 1]);
  if (size) std::memcpy(bytes.get(), data, size);
  const std::string_view input(bytes.get(), size);

  // The same input as markup, as attribute text, as a style sheet and as declarations.
  MarkupRenderer renderer;
  for (bool newline_mode : {true, false}) {
    renderer.SetNewlineMode(newline_mode);
    renderer.SetColorsEnabled(newline_mode);
    const std::string prepared = renderer.PrepareText(input);
    std::unique_ptr<char[]> exact(new char[prepared.size() ? prepared.size() : 1]);
    if (!prepared.empty()) std::memcpy(exact.get(), prepared.data(), prepared.size());
    ReadMarkup(renderer, std::string_view(exact.get(), prepared.size()));
  }
  ReadAttributes(renderer, input);

  renderer.SetStyleSheet(input);
  for (std::string_view rule : {"body", "a:link", "h1", ".x"}) {
    StyleRecord record;
    renderer.ApplyStyleRule(rule, record);
  }
  StyleRecord record;
  renderer.ParseDeclarations(input, record);
  Check(record.font_height >= 0 && record.padding >= 0 && record.spacing >= 0);
  Check(record.border_width >= 0);

  LayOut(input);
  return 0;
}
