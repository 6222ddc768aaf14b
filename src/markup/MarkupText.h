// Reading the markup: preparing the raw text, cutting it into text runs and tags, and reading a
// tag's name and attributes.
//
// Everything works on GBK bytes and never fails: what cannot be read is shown as text or
// skipped. Positions are byte indexes into the text being scanned, passed in and out; a
// position at or past the end means the scan is over. The views returned point into the text
// passed in and live as long as it does. Functions are pure and thread-safe.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vocabrix {

// Replaces the entities, drops carriage returns and, in newline mode, turns line feeds into
// "<br>" and tabs into "<t>" (else drops both). Entities are replaced one kind after the other in
// byte order of their names, so "&amp;lt;" ends up as the literal-"<" escape "<<".
std::string PrepareText(std::string_view raw, bool newline_mode);

// One step of the tokenizer: a text run (possibly empty) and the contents of a tag (empty when
// no tag was read). "<<", and a "<" that ends the text, add one literal "<" to the run.
struct MarkupToken {
  std::string_view run;
  std::string_view tag;
};
MarkupToken NextToken(std::string_view text, std::size_t& pos);

// A tag's contents split at the first space or "=". `end` marks a name written with a leading
// "/", which `name` no longer holds. `attributes` has no leading spaces and may start with "=".
struct TagParts {
  std::string_view name;
  std::string_view attributes;
  bool end = false;
};
TagParts SplitTagName(std::string_view contents);

// The next name and value in a tag's attribute text, or nothing when no attribute is left.
// Values may be quoted with ' or "; there are no escapes inside quotes.
struct MarkupAttribute {
  std::string_view name;
  std::string_view value;
};
std::optional<MarkupAttribute> NextAttribute(std::string_view attributes, std::size_t& pos);

// Position of the next "<" followed by `name` at or after `pos` (a prefix match: "tr" also
// finds "tr2"), skipping escaped "<<". std::string_view::npos when there is none.
std::size_t FindTag(std::string_view text, std::size_t pos, std::string_view name);

// True for an ASCII letter, an ASCII digit or "." (where names in attributes, declarations and
// style sheets start).
constexpr bool IsNameStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.';
}

}  // namespace vocabrix
