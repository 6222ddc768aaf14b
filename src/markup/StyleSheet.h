// The markup's style sheet: named sets of style declarations ("rules") such as "h1" or
// ".cpp-comment".
//
// A selector is one plain word (a tag name, a class with a leading ".", or "a:link"/"a:hover"),
// stored in lower case; declarations are kept as written and parsed when a rule is applied.
// Reading a style sheet never fails: what cannot be read ends the reading.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vocabrix {

class StyleSheet {
 public:
  // The sheet every renderer starts with (body, p, h1 to h6, pre, code, a:link, a:hover, sub,
  // sup, big, small, .cpp-comment).
  static std::string_view DefaultText();

  StyleSheet();

  // Removes every rule, keeps `text` and reads its rules in order; nullopt installs the default
  // sheet.
  void SetStyleSheet(std::optional<std::string_view> text);
  // Adds the rule, or replaces the declarations of the rule with the same (lower-cased) selector.
  void SetStyleRule(std::string_view selector, std::string_view declarations);
  // The declarations of the rule named `name` (lower-cased first), or nullopt.
  std::optional<std::string_view> FindStyleRule(std::string_view name) const;

  const std::string& text() const { return text_; }
  std::size_t size() const { return rules_.size(); }

 private:
  std::string text_;
  std::map<std::string, std::string, std::less<>> rules_;
};

}  // namespace vocabrix
