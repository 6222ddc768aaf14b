/*
 * Reads the attributes of table, row and cell tags into a style record. Each attribute overwrites
 * a field, using the field's current value as the fallback. A final pass makes the border style
 * and width agree. Cell spans are returned separately, because they shape the grid rather than the
 * style.
 */
#include "markup/TableAttributes.h"

#include <array>

#include "markup/Declarations.h"
#include "markup/LayoutLimits.h"
#include "markup/MarkupText.h"

namespace vocabrix {
namespace {

// Index k reads as effect k - 1: "transparent" is -1, "solid" is 0 and "metal" is 15.
constexpr std::array<std::string_view, 17> kEffectNames = {
    "transparent", "solid",      "hgradient", "vgradient", "hcgradient", "vcgradient",
    "3hgradient",  "3vgradient", "noise",     "diagshade", "hshade",     "vshade",
    "hbump",       "vbump",      "softbump",  "hardbump",  "metal"};

// A span of 0 reads as 1; a larger span is held at kMaxSpan.
int ReadSpan(std::string_view value, int fallback, const MarkupValues& values) {
  return std::clamp(values.ParseLength(value, fallback, false), 1, kMaxSpan);
}

}  // namespace

BackgroundEffect ParseBackgroundEffect(std::string_view value, BackgroundEffect fallback,
                                       const MarkupValues& values) {
  for (std::size_t k = 0; k < kEffectNames.size(); ++k) {
    // Names match exactly and case-sensitively.
    if (value == kEffectNames[k]) return static_cast<BackgroundEffect>(static_cast<int>(k) - 1);
  }
  // Any other value is read as a number, with the current effect as its fallback.
  return static_cast<BackgroundEffect>(
      values.ParseLength(value, static_cast<int>(fallback), false));
}

CellSpans ApplyTableAttributes(std::string_view attributes, TableTag tag, StyleRecord& record,
                               const MarkupValues& values) {
  CellSpans spans;
  const bool colors = values.colors_enabled();
  // With colours off, every border colour becomes the disabled colour, whatever the value says.
  const auto color = [&](std::string_view value, COLORREF fallback) {
    return colors ? values.ParseColor(value, fallback) : values.disabled_color();
  };
  std::size_t pos = 0;
  // NextAttribute moves pos past each attribute; unknown names are ignored.
  while (auto attribute = NextAttribute(attributes, pos)) {
    const std::string_view name = attribute->name;
    const std::string_view value = attribute->value;
    if (tag == TableTag::Table && name == "cellpadding") {
      record.padding = ClampExtent(values.ParseLength(value, record.padding, false));
    } else if (tag == TableTag::Table && name == "cellspacing") {
      record.spacing = ClampExtent(values.ParseLength(value, record.spacing, false));
    } else if (tag == TableTag::Table && name == "background") {
      record.bk_image = value;
    } else if (name == "border") {
      record.border_width = ClampExtent(values.ParseLength(value, record.border_width, false));
      if (record.border_width == 0) {
        record.border_style = BorderStyle::None;
      } else if (record.border_style == BorderStyle::None) {
        record.border_style = BorderStyle::Solid;
      }
    } else if (name == "borderstyle") {
      ApplyBorderStyle(value, record);
    } else if (name == "bordercolor") {
      // Both border sides take one colour; the light colour is the fallback for both.
      record.border_light_color = record.border_dark_color =
          color(value, record.border_light_color);
    } else if (name == "bordercolorlight") {
      record.border_light_color = color(value, record.border_light_color);
    } else if (name == "bordercolordark") {
      record.border_dark_color = color(value, record.border_dark_color);
    } else if (name == "bgcolor") {
      // Skips to the next attribute, so bgcolor has no effect while colours are off.
      if (!colors) continue;
      record.bk_color = values.ParseColor(value, record.bk_color);
      // A transparent box would not show the colour, so it is raised to solid. Gradients and other
      // effects are kept, and bgcolor becomes their first colour.
      if (record.bk_effect < BackgroundEffect::Solid) record.bk_effect = BackgroundEffect::Solid;
    } else if (name == "bgmidcolor") {
      if (colors) record.bk_mid_color = values.ParseColor(value, record.bk_mid_color);
    } else if (name == "bgendcolor") {
      if (colors) record.bk_end_color = values.ParseColor(value, record.bk_end_color);
    } else if (name == "bgeffect") {
      if (colors) record.bk_effect = ParseBackgroundEffect(value, record.bk_effect, values);
    } else if (name == "align") {
      ApplyTextAlign(value, record);
    } else if (name == "valign") {
      ApplyVerticalAlign(value, record);
    } else if (name == "width") {
      record.box_width = ClampExtent(values.ParseLength(value, record.box_width, false));
    } else if (name == "height") {
      record.box_height = ClampExtent(values.ParseLength(value, record.box_height, false));
    } else if (name == "colspan") {
      spans.colspan = ReadSpan(value, spans.colspan, values);
    } else if (name == "rowspan") {
      spans.rowspan = ReadSpan(value, spans.rowspan, values);
    }
  }
  // Clamped again, whatever set the width last.
  record.border_width = ClampExtent(record.border_width);
  if (record.border_style == BorderStyle::None || record.border_width == 0) {
    record.border_style = BorderStyle::None;
    record.border_width = 0;
  } else if (record.border_style != BorderStyle::Solid || tag != TableTag::Table) {
    record.border_width = 1;
  }
  return spans;
}

}  // namespace vocabrix
