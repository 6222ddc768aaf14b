/*
 * Keeps the style sheet text and a map from lower-cased selector to declaration text.
 * SetStyleSheet clears the map and parses the text into it, one "selector {declarations}" rule
 * after another. SetStyleRule adds or replaces single rules. FindStyleRule answers lookups without
 * regard to case.
 */
#include "markup/StyleSheet.h"

#include "markup/MarkupText.h"
#include "platform/text/AsciiCase.h"

namespace vocabrix {
namespace {

constexpr std::string_view kDefaultSheet =
    "body {font-size: 10pt; color:black; font-family:Verdana}\r\n"
    "p {font-size: 10pt; color:black; font-family:Verdana; font-weight:bold}\r\n"
    "h1 {font-size: 14pt; color:black; font-family:Verdana; font-weight:bold}\r\n"
    "h2 {font-size: 13pt; color:#ff9900; font-family:Verdana; font-weight:bold}\r\n"
    "h3 {font-size: 12pt; color:#ff9900; font-family:Arial; font-weight:bold}\r\n"
    "h4 {font-size: 10pt; color:black; font-family:Verdana; font-weight:bold}\r\n"
    "h5 {font-size: 9pt; color:#ff9900; font-family:Verdana; font-weight:bold}\r\n"
    "h6 {font-size: 65%; color:#626262; font-family:Verdana; font-weight:normal}\r\n"
    "pre {font-size: 9pt; font-family:\"Courier\"; background-color:#fbedbb}\r\n"
    "code {color:#990000; font-family:Arial}\r\n"
    "a:link {text-decoration:none; color:blue}\r\n"
    "a:hover {text-decoration:none; color:blue}\r\n"
    "sub {font-size:65%; vertical-align:bottom}\r\n"
    "sup {font-size:65%; vertical-align:top}\r\n"
    "big {font-size:125%}\r\n"
    "small {font-size:75%}\r\n"
    ".cpp-comment {color:green; font-style:italic}\r\n";

}  // namespace

std::string_view StyleSheet::DefaultText() {
  return kDefaultSheet;
}

StyleSheet::StyleSheet() {
  SetStyleSheet(std::nullopt);
}

void StyleSheet::SetStyleSheet(std::optional<std::string_view> text) {
  rules_.clear();
  // The text is kept in the object and parsed from that copy, not from the caller's view.
  text_ = text.value_or(kDefaultSheet);
  const std::string_view sheet = text_;
  std::size_t pos = 0;
  while (pos < sheet.size()) {
    while (pos < sheet.size() && !IsNameStart(sheet[pos])) ++pos;
    if (pos >= sheet.size()) break;
    // The selector ends at the first space or brace. "a:link {" gives "a:link", and "h1
    // {font-size: 14pt}" gives "h1" with "font-size: 14pt".
    const std::size_t selector_end = sheet.find_first_of(" {", pos);
    if (selector_end == std::string_view::npos) break;
    const std::string_view selector = sheet.substr(pos, selector_end - pos);
    const std::size_t open = sheet.find('{', selector_end);
    // A missing brace ends the reading; the rules read so far stay.
    if (open == std::string_view::npos) break;
    const std::size_t close = sheet.find('}', open + 1);
    if (close == std::string_view::npos) break;
    // An empty body such as "p {}" adds no rule.
    if (!selector.empty() && close > open + 1) {
      SetStyleRule(selector, sheet.substr(open + 1, close - open - 1));
    }
    // Resumes at the closing brace; the loop above then skips to the next name start.
    pos = close;
  }
}

void StyleSheet::SetStyleRule(std::string_view selector, std::string_view declarations) {
  // A later rule with the same selector, in any case ("H1" after "h1"), replaces the earlier
  // declarations.
  rules_.insert_or_assign(LowerAscii(selector), std::string(declarations));
}

std::optional<std::string_view> StyleSheet::FindStyleRule(std::string_view name) const {
  auto it = rules_.find(LowerAscii(name));
  if (it == rules_.end()) return std::nullopt;
  // The view points into the map's string. It stays valid until that rule is replaced or the sheet
  // is set again.
  return it->second;
}

}  // namespace vocabrix
