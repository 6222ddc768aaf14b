/*
 * Prepares raw markup for the tokenizer and then scans it. PrepareText replaces entities and line
 * breaks once, before any scan. NextToken then cuts the text into runs and tags step by step,
 * through a position the caller keeps. SplitTagName and NextAttribute pick a tag apart, and
 * FindTag looks ahead for a named tag. An escaped "<<" is text throughout: NextToken puts one "<"
 * in the run and FindTag skips it.
 */
#include "markup/MarkupText.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/text/Replace.h"

namespace vocabrix {
namespace {

// Entity -> replacement bytes, in byte order of the entity (the order they are replaced in).
// The single bytes are Windows-1252 code points, except the euro sign; "&lt;" becomes the
// tokenizer's escape for one literal "<".
constexpr std::array<std::pair<std::string_view, std::string_view>, 13> kEntities = {{
    {"&amp;", "&"},
    {"&bull;", "\x95"},
    {"&copy;", "\xA9"},
    {"&euro;", "\x88"},
    {"&gt;", ">"},
    {"&iquest;", "\xBF"},
    {"&lt;", "<<"},
    {"&nbsp;", " "},
    {"&para;", "\xB6"},
    {"&pound;", "\xA3"},
    {"&quot;", "\""},
    {"&reg;", "\xAE"},
    {"&trade;", "\x99"},
}};
// The static check keeps the table in byte order, and so keeps the replacement order that puts
// "&amp;" first.
static_assert(std::is_sorted(kEntities.begin(), kEntities.end()));

}  // namespace

std::string PrepareText(std::string_view raw, bool newline_mode) {
  std::string text(raw);
  // Each entity is replaced through the whole text before the next one is, so a replacement can
  // form a later entity but not an earlier one.
  for (const auto& [entity, replacement] : kEntities) ReplaceAll(text, entity, replacement);
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Carriage returns are dropped in both modes, so a CR LF line end counts as one line feed.
    if (c == '\r') continue;
    if (c == '\n' || c == '\t') {
      if (newline_mode) out.append(c == '\n' ? "<br>" : "<t>");
      continue;
    }
    out.push_back(c);
  }
  return out;
}

MarkupToken NextToken(std::string_view text, std::size_t& pos) {
  MarkupToken token;
  if (pos >= text.size()) {
    pos = text.size();
    return token;
  }
  const std::size_t open = text.find('<', pos);
  if (open == std::string_view::npos) {
    token.run = text.substr(pos);
    pos = text.size();
    return token;
  }
  token.run = text.substr(pos, open - pos);
  // Example: "ab<<c" returns the run "ab<" and leaves `pos` on "c".
  if (open + 1 == text.size() || text[open + 1] == '<') {
    // The run takes the "<" itself: it lies right after the run's bytes.
    token.run = text.substr(pos, open + 1 - pos);
    pos = std::min(open + 2, text.size());
    return token;
  }
  const std::size_t close = text.find('>', open + 1);
  // Example: "a<b" with no ">" returns the run "a" and goes on at "b"; an empty "<>" likewise
  // leaves ">" as text.
  if (close == std::string_view::npos || close == open + 1) {
    // No tag: the "<" is dropped and whatever follows it is text.
    pos = open + 1;
    return token;
  }
  token.tag = text.substr(open + 1, close - open - 1);
  pos = close + 1;
  return token;
}

TagParts SplitTagName(std::string_view contents) {
  TagParts parts;
  // Example: "td colspan=2" gives the name "td" and the attributes "colspan=2"; "/tr" gives the
  // name "tr" with `end` set.
  const std::size_t cut = contents.find_first_of(" =");
  if (cut == std::string_view::npos) {
    parts.name = contents;
  } else {
    parts.name = contents.substr(0, cut);
    std::size_t start = contents.find_first_not_of(' ', cut);
    if (start != std::string_view::npos) parts.attributes = contents.substr(start);
  }
  if (!parts.name.empty() && parts.name.front() == '/') {
    parts.end = true;
    parts.name.remove_prefix(1);
  }
  return parts;
}

std::optional<MarkupAttribute> NextAttribute(std::string_view attributes, std::size_t& pos) {
  const std::size_t size = attributes.size();
  while (pos < size && !IsNameStart(attributes[pos])) ++pos;
  if (pos >= size) {
    pos = size;
    return std::nullopt;
  }
  MarkupAttribute attribute;
  std::size_t name_end = std::min(attributes.find_first_of(" =", pos), size);
  attribute.name = attributes.substr(pos, name_end - pos);
  pos = name_end;
  while (pos < size && attributes[pos] == ' ') ++pos;
  if (pos >= size || attributes[pos] != '=') return attribute;  // a name without a value
  while (pos < size && (attributes[pos] == ' ' || attributes[pos] == '=')) ++pos;
  std::size_t value_end;
  if (pos < size && (attributes[pos] == '"' || attributes[pos] == '\'')) {
    const char quote = attributes[pos++];
    // A quote with no closing quote takes the rest of the text as the value.
    value_end = std::min(attributes.find(quote, pos), size);
  } else {
    value_end = std::min(attributes.find(' ', pos), size);
  }
  attribute.value = attributes.substr(pos, value_end - pos);
  pos = std::min(value_end + 1, size);
  return attribute;
}

std::size_t FindTag(std::string_view text, std::size_t pos, std::string_view name) {
  while (pos < text.size()) {
    const std::size_t hit = text.find('<', pos);
    if (hit == std::string_view::npos) break;
    // A "<" right after another "<" is taken as the second half of an escape and skipped together
    // with the byte after it.
    if (hit > 0 && text[hit - 1] == '<') {
      // The second half of an escaped "<<" is a literal.
      pos = hit + 2;
      continue;
    }
    // A name cut off by the end of the text gives a shorter view, so it does not match.
    if (text.substr(hit + 1, name.size()) == name) return hit;
    pos = hit + 1;
  }
  return std::string_view::npos;
}

}  // namespace vocabrix
