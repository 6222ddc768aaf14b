// The text style the renderer draws with: font, colours, alignment, borders, background and the
// enclosing link, as one plain value.
//
// The renderer keeps one current record and a stack of saved copies (each a full copy). The
// defaults below are what ResetStyle restores; box width and height are set per table cell by
// the table layout and are left alone by ResetStyle.
#pragma once

#include <string>
#include <string_view>

#include "platform/raster/Gdi.h"

namespace vocabrix {

struct StyleRecord {
  std::string style_key;  // key of the tag that saved this record; matches end tags
  int font_height = 16;   // LOGFONT height: positive, character-cell height in pixels
  int font_weight = 400;
  bool italic = false;
  bool underline = false;
  bool strikeout = false;
  bool overline = false;  // drawn by the layout, not a font property
  std::string face_name = "Verdana";
  COLORREF text_color = 0;
  COLORREF bk_color = 0xFFFFFF;  // text background when opaque; first colour of box backgrounds
  COLORREF border_light_color = 0;
  COLORREF border_dark_color = 0;
  COLORREF bk_mid_color = 0xFFFFFF;
  COLORREF bk_end_color = 0xFFFFFF;
  int bk_mode = TRANSPARENT;  // SetBkMode value for text
  int bk_effect = -1;         // -1 none, 0 solid fill, 1 to 15 background effects
  std::string bk_image;       // tiled table background declaration
  int h_align = 0;            // 0 left, 1 center, 2 right, 3 justify
  int v_align = 3;            // 0 top, 1 middle, 2 bottom, 3 baseline
  int border_style =
      0;  // 0 none, 1 solid, 2 dashed, 3 dotted, 4 dash-dot, 5 dash-dot-dot, 6 double
  int border_width = 0;
  int box_width = 0;  // cell width from the width attribute, 0 = none
  int box_height = 0;
  int text_transform = 0;  // 0 none, 1 upper case, 2 lower case, 3 capitalize
  int padding = 2;         // between a cell's border and its content
  int spacing = 0;         // between table cells and around them
  int link_kind = 0;       // 0 none, 1 document link (href), 2 message link (msg)
  std::string link_target;
};

// Sets every field to its default, except box width and box height.
void ResetStyle(StyleRecord& record);

// The "style" letters of a font tag: "b" bold, "i" italic, "u" underline, "s" strikeout,
// "o" overline; a "-" before a letter switches it off, a "+" (or nothing) on.
void ApplyFontStyleLetters(std::string_view letters, StyleRecord& record);

}  // namespace vocabrix
