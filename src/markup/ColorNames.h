// The colour names of the markup: 140 named colours and 28 names of system colours.
//
// The named colours have the values of the CSS/X11 keywords of the same name, except
// "darkseagreen", which is RGB(0x8F, 0xBC, 0x8B). The system colours are read once, when the
// table is constructed; a later change of the system colours is not seen by that table. Lookups
// are exact and case-sensitive. A constructed table is immutable and may be shared.
#pragma once

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/raster/GdiTypes.h"

namespace vocabrix {

class ColorTable {
 public:
  static constexpr std::size_t kNamedColors = 140;
  static constexpr std::size_t kSystemColors = 28;

  ColorTable();

  std::optional<COLORREF> Find(std::string_view name) const;
  std::size_t size() const { return entries_.size(); }

 private:
  // Sorted by name in byte order.
  std::vector<std::pair<std::string_view, COLORREF>> entries_;
};

}  // namespace vocabrix
