/*
 * Restores a style record's defaults and applies the style letters of a font tag to it.
 */
#include "markup/StyleRecord.h"

namespace vocabrix {

void ResetStyle(StyleRecord& record) {
  StyleRecord defaults;
  // The box size is set per table cell by the table layout, so it survives the reset.
  defaults.box_width = record.box_width;
  defaults.box_height = record.box_height;
  record = std::move(defaults);
}

void ApplyFontStyleLetters(std::string_view letters, StyleRecord& record) {
  bool on = true;
  for (char c : letters) {
    switch (c) {
      case '-':
        on = false;
        continue;
      case '+':
        on = true;
        continue;
      case 'b':
        record.font_weight = on ? 700 : 400;
        break;
      case 'i':
        record.italic = on;
        break;
      case 'u':
        record.underline = on;
        break;
      case 's':
        record.strikeout = on;
        break;
      case 'o':
        record.overline = on;
        break;
      default:
        continue;
    }
    // A sign covers only the next letter: "-bi" gives weight 400 and italic on. A byte that is
    // neither a sign nor a letter leaves the sign pending.
    on = true;
  }
}

}  // namespace vocabrix
