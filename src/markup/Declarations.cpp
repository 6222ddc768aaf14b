/*
 * Reads style declaration texts and applies each property to a StyleRecord. ForEachDeclaration
 * lowers the whole text and splits it into name and value pairs, and ParseDeclarations hands each
 * pair to ApplyProperty. ApplyProperty dispatches by name, either to a direct assignment or to one
 * of the shared Apply functions that tag and table attributes also call. Pairs are applied in the
 * order they are read, so a later declaration of a property overrides an earlier one. Border width
 * and border style are brought back into agreement after every change to either.
 */
#include "markup/Declarations.h"

#include <string>

#include "markup/MarkupText.h"
#include "markup/TextTransform.h"
#include "platform/text/AsciiCase.h"

namespace vocabrix {
namespace {

// Applies the words of a text-decoration value, split at spaces and commas.
void ApplyTextDecoration(std::string_view value, StyleRecord& record) {
  // An empty value clears all three lines, just as "none" does.
  if (value.empty()) value = "none";
  std::size_t pos = 0;
  while (pos < value.size()) {
    // Words end at a space or a comma. A run such as ", " yields an empty word, which matches
    // nothing and is skipped. Unknown words leave the flags alone, so "underline overline" sets
    // both, and "none underline" ends with only underline set.
    const std::size_t end = std::min(value.find_first_of(" ,", pos), value.size());
    const std::string_view word = value.substr(pos, end - pos);
    if (word == "none") {
      record.underline = record.strikeout = record.overline = false;
    } else if (word == "underline") {
      record.underline = true;
    } else if (word == "line-through") {
      record.strikeout = true;
    } else if (word == "overline") {
      record.overline = true;
    }
    pos = end + 1;
  }
}

void ApplyProperty(std::string_view name, std::string_view value, StyleRecord& record,
                   const MarkupValues& values) {
  if (name == "font-size") {
    record.font_height = values.ParseLength(value, record.font_height, true);
  } else if (name == "font-family") {
    // An empty family keeps the face already set.
    if (!value.empty()) record.face_name = value;
  } else if (name == "font-style") {
    // These are two separate tests. Empty or "normal" clears italic, "italic" or "oblique" sets
    // it, and any other word leaves it as it was.
    if (value.empty() || value == "normal") record.italic = false;
    if (value == "italic" || value == "oblique") record.italic = true;
  } else if (name == "font-weight") {
    ApplyFontWeight(value, record);
  } else if (name == "text-align") {
    ApplyTextAlign(value, record);
  } else if (name == "text-transform") {
    if (value.empty() || value == "none") record.text_transform = TextTransform::None;
    if (value == "uppercase") record.text_transform = TextTransform::Upper;
    if (value == "lowercase") record.text_transform = TextTransform::Lower;
    if (value == "capitalize") record.text_transform = TextTransform::Capitalize;
  } else if (name == "color") {
    // While colours are off, the text takes the disabled colour whatever the value says.
    record.text_color = values.colors_enabled() ? values.ParseColor(value, record.text_color)
                                                : values.disabled_color();
  } else if (name == "background-color") {
    ApplyBackgroundColor(value, record, values);
  } else if (name == "text-decoration") {
    ApplyTextDecoration(value, record);
  } else if (name == "vertical-align") {
    ApplyVerticalAlign(value, record);
  } else if (name == "border-color") {
    const COLORREF color = values.colors_enabled()
                               ? values.ParseColor(value, record.border_light_color)
                               : values.disabled_color();
    // One colour is used for both the light and the dark border edges.
    record.border_light_color = record.border_dark_color = color;
  } else if (name == "border-width" || name == "size") {
    ApplyBorderWidth(value, record, values);
  } else if (name == "border-style") {
    ApplyBorderStyle(value, record);
  } else if (name == "margin") {
    // "margin" is the cell padding and "padding" the cell spacing, as the program's markup
    // and its tables expect.
    record.padding = values.ParseLength(value, record.padding, false);
  } else if (name == "padding") {
    record.spacing = values.ParseLength(value, record.spacing, false);
  }
}

}  // namespace

// Keywords map to fixed weights, not weights relative to the inherited one. Any other text is read
// as a number by ReadInt, so "600" gives 600.
void ApplyFontWeight(std::string_view value, StyleRecord& record) {
  if (value.empty() || value == "normal") {
    record.font_weight = 400;
  } else if (value == "bold") {
    record.font_weight = 700;
  } else if (value == "bolder") {
    record.font_weight = 900;
  } else if (value == "lighter") {
    record.font_weight = 100;
  } else {
    record.font_weight = ReadInt(value);
  }
}

void ApplyBackgroundColor(std::string_view value, StyleRecord& record, const MarkupValues& values) {
  // Transparent mode is also chosen when colours are off, so a disabled control shows no
  // background. In every transparent case bk_color keeps its old value.
  if (value.empty() || value == "transparent" || !values.colors_enabled()) {
    record.bk_mode = TRANSPARENT;
    return;
  }
  record.bk_mode = OPAQUE;
  record.bk_color = values.ParseColor(value, record.bk_color);
}

void ApplyTextAlign(std::string_view value, StyleRecord& record) {
  // The tests are independent, so an unknown keyword such as "justify" matches none of them and
  // keeps the alignment.
  if (value.empty() || value == "left") record.h_align = HAlign::Left;
  if (value == "center") record.h_align = HAlign::Center;
  if (value == "right") record.h_align = HAlign::Right;
}

void ApplyVerticalAlign(std::string_view value, StyleRecord& record) {
  if (value.empty() || value == "baseline") record.v_align = VAlign::Baseline;
  if (value == "middle" || value == "vcenter") record.v_align = VAlign::Middle;
  if (value == "top") record.v_align = VAlign::Top;
  if (value == "bottom") record.v_align = VAlign::Bottom;
}

void ApplyBorderWidth(std::string_view value, StyleRecord& record, const MarkupValues& values) {
  if (value == "thin") {
    // "thin" and "thick" scale the current width instead of setting one: a width of 4 becomes 3 or
    // 5. "medium" keeps the width unchanged.
    record.border_width = MulDiv(75, record.border_width, 100);
  } else if (value == "thick") {
    record.border_width = MulDiv(125, record.border_width, 100);
  } else if (value != "medium") {
    record.border_width = values.ParseLength(value, record.border_width, false);
  }
  // A width of 0 turns the border off. A positive width on a border with no style makes it solid,
  // so "border-width: 2" alone draws a line. A negative width leaves the style unchanged.
  if (record.border_width == 0) {
    record.border_style = BorderStyle::None;
  } else if (record.border_width > 0 && record.border_style == BorderStyle::None) {
    record.border_style = BorderStyle::Solid;
  }
}

void ApplyBorderStyle(std::string_view value, StyleRecord& record) {
  if (value.empty() || value == "none") record.border_style = BorderStyle::None;
  if (value == "solid") record.border_style = BorderStyle::Solid;
  if (value == "dotted") record.border_style = BorderStyle::Dotted;
  if (value == "dashed") record.border_style = BorderStyle::Dashed;
  if (value == "double") record.border_style = BorderStyle::Double;
  // A visible style on a zero width gets width 1, so "border-style: dashed" alone shows a border.
  if (record.border_style != BorderStyle::None && record.border_width == 0) {
    record.border_width = 1;
  }
}

void ForEachDeclaration(std::string_view text,
                        const std::function<void(std::string_view, std::string_view)>& apply) {
  // Lowering here makes names and values case-insensitive. Quoted values are lowered too.
  const std::string lowered = LowerAscii(text);
  const std::string_view decl = lowered;
  const std::size_t size = decl.size();
  std::size_t pos = 0;
  while (pos < size) {
    while (pos < size && !IsNameStart(decl[pos])) ++pos;
    if (pos >= size) break;
    // A name ends at a space or a colon. If neither follows a name start, the scan ends.
    const std::size_t name_end = decl.find_first_of(" :", pos);
    if (name_end == std::string_view::npos) break;
    const std::string_view name = decl.substr(pos, name_end - pos);
    pos = name_end;
    while (pos < size && decl[pos] == ' ') ++pos;
    std::string_view value;
    // A name without a colon still reaches apply, with an empty value.
    if (pos < size && decl[pos] == ':') {
      ++pos;
      while (pos < size && (decl[pos] == ';' || decl[pos] == ' ')) ++pos;
      // A quoted value runs to the next quote and may contain semicolons, so font-family:"a;b"
      // gives a;b.
      if (pos < size && decl[pos] == '"') {
        const std::size_t close = decl.find('"', pos + 1);
        if (close == std::string_view::npos) {
          pos = size;  // an unterminated quote: empty value, nothing after it
        } else {
          value = decl.substr(pos + 1, close - pos - 1);
          pos = close + 1;
        }
      } else {
        // An unquoted value runs to the next semicolon or to the end, trailing spaces included:
        // "color: blue ;" gives "blue ".
        const std::size_t end = std::min(decl.find(';', pos), size);
        value = decl.substr(pos, end - pos);
        pos = end;
      }
    }
    // pos now rests on the semicolon or just past the closing quote. The next round moves on to
    // the next character that IsNameStart accepts.
    apply(name, value);
  }
}

void ParseDeclarations(std::string_view text, StyleRecord& record, const MarkupValues& values) {
  ForEachDeclaration(text, [&](std::string_view name, std::string_view value) {
    ApplyProperty(name, value, record, values);
  });
}

}  // namespace vocabrix
