/*
 * Maps a tag name to its kind and style key by binary search over a constant table sorted by name.
 * Some names share an entry's kind and key: "i" and "em", "s" and "strike", "middle" and
 * "vcenter". The result points into the static table and stays valid for the whole program.
 */
#include "markup/TagTable.h"

#include <algorithm>
#include <array>

namespace vocabrix {
namespace {

// Sorted by name in byte order, for the binary search below.
constexpr std::array<TagInfo, 38> kTags = {{
    {"a", TagKind::Link, "link"},
    {"b", TagKind::Bold, "bold"},
    {"baseline", TagKind::VAlignBaseline, "baseline"},
    {"big", TagKind::StyledBlock, "big"},
    {"bmp", TagKind::Bitmap, ""},
    {"body", TagKind::StyledBlock, "body"},
    {"bottom", TagKind::VAlignBottom, "bottom"},
    {"br", TagKind::Break, ""},
    {"center", TagKind::AlignCenter, "center"},
    {"code", TagKind::StyledBlock, "code"},
    {"em", TagKind::Italic, "italic"},
    {"font", TagKind::Font, "font"},
    {"h1", TagKind::StyledBlock, "h1"},
    {"h2", TagKind::StyledBlock, "h2"},
    {"h3", TagKind::StyledBlock, "h3"},
    {"h4", TagKind::StyledBlock, "h4"},
    {"h5", TagKind::StyledBlock, "h5"},
    {"h6", TagKind::StyledBlock, "h6"},
    {"hr", TagKind::Rule, ""},
    {"i", TagKind::Italic, "italic"},
    {"icon", TagKind::Icon, ""},
    {"ilst", TagKind::ImageStrip, ""},
    {"justify", TagKind::AlignJustify, "justify"},
    {"left", TagKind::AlignLeft, "left"},
    {"middle", TagKind::VAlignMiddle, "vcenter"},
    {"pre", TagKind::StyledBlock, "pre"},
    {"right", TagKind::AlignRight, "right"},
    {"s", TagKind::Strike, "strikeout"},
    {"small", TagKind::StyledBlock, "small"},
    {"span", TagKind::Span, "span"},
    {"strike", TagKind::Strike, "strikeout"},
    {"string", TagKind::ResString, ""},
    {"sub", TagKind::StyledBlock, "sub"},
    {"sup", TagKind::StyledBlock, "sup"},
    {"t", TagKind::Tab, ""},
    {"top", TagKind::VAlignTop, "top"},
    {"u", TagKind::Underline, "underline"},
    {"vcenter", TagKind::VAlignMiddle, "vcenter"},
}};

// string_view's operator< compares bytes, so "B" sorts before "a" and upper-case names never
// match.
constexpr bool ByName(const TagInfo& a, const TagInfo& b) {
  return a.name < b.name;
}
// A new tag added out of order fails to compile instead of breaking the search.
static_assert(std::is_sorted(kTags.begin(), kTags.end(), ByName));

}  // namespace

const TagInfo* LookupTag(std::string_view name) {
  // Only the name takes part in the comparison; the kind is a placeholder.
  const TagInfo key{name, TagKind::Bold, {}};
  auto it = std::lower_bound(kTags.begin(), kTags.end(), key, ByName);
  // lower_bound gives where the name would go. "bo" lands on "body", so the equality check is what
  // rejects it.
  return it != kTags.end() && it->name == name ? &*it : nullptr;
}

}  // namespace vocabrix
