// The markup's tag vocabulary: which tag names exist, what kind each is, and which style key it
// saves and restores.
//
// Names are compared exactly and case-sensitively; "table", "tr" and "td" are not tags here (the
// table layout finds them by searching the text). The table is constant and thread-safe.
#pragma once

#include <string_view>

namespace vocabrix {

enum class TagKind {
  Bold = 1,
  Italic = 2,
  Underline = 3,
  Strike = 4,
  Font = 5,
  Rule = 6,
  Break = 7,
  Tab = 8,
  AlignLeft = 9,
  AlignCenter = 10,
  AlignRight = 11,
  AlignJustify = 12,
  VAlignBaseline = 13,
  VAlignTop = 14,
  VAlignMiddle = 15,
  VAlignBottom = 16,
  Bitmap = 17,
  Icon = 18,
  ImageStrip = 19,
  ResString = 20,
  StyledBlock = 21,
  Span = 22,
  Link = 23,
};

// A tag's kind and style key. An empty style key means the tag saves no style: it produces
// content (a rule, a break, an image ...). For StyledBlock the key is the tag's own name and
// also names the style rule it applies.
struct TagInfo {
  std::string_view name;
  TagKind kind;
  std::string_view style_key;
};

// The tag named `name` (without the "/" of an end tag), or nullptr when it is not a tag.
const TagInfo* LookupTag(std::string_view name);

}  // namespace vocabrix
