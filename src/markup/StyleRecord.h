// The text style the renderer draws with: font, colours, alignment, borders, background and the
// enclosing link, as one plain value.
//
// The renderer keeps one current record and a stack of saved copies (each a full copy). The
// defaults below are what ResetStyle restores; box width and height are set per table cell by
// the table layout and are left alone by ResetStyle.
//
// The enumerators carry fixed numbers that the layout relies on. Border styles and background
// effects are the painter's own (drawing/Effects.h) and go to it as they are; a background
// effect below Solid leaves the box unfilled, Solid fills it with the background colour.
#pragma once

#include <string>
#include <string_view>

#include "drawing/Effects.h"
#include "markup/TextTransform.h"
#include "platform/raster/Gdi.h"

namespace vocabrix {

enum class HAlign : int { Left = 0, Center = 1, Right = 2, Justify = 3 };
enum class VAlign : int { Top = 0, Middle = 1, Bottom = 2, Baseline = 3 };

// The link a run belongs to: a document link ("href") is opened as a document, a message link
// ("msg") is reported to the window the control notifies.
enum class LinkKind : int { None = 0, Document = 1, Message = 2 };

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
  BackgroundEffect bk_effect = BackgroundEffect::Transparent;
  std::string bk_image;  // tiled table background declaration
  HAlign h_align = HAlign::Left;
  VAlign v_align = VAlign::Baseline;
  BorderStyle border_style = BorderStyle::None;
  int border_width = 0;
  int box_width = 0;  // cell width from the width attribute, 0 = none
  int box_height = 0;
  TextTransform text_transform = TextTransform::None;
  int padding = 2;  // between a cell's border and its content
  int spacing = 0;  // between table cells and around them
  LinkKind link_kind = LinkKind::None;
  std::string link_target;
};

// Sets every field to its default, except box width and box height.
void ResetStyle(StyleRecord& record);

// The "style" letters of a font tag: "b" bold, "i" italic, "u" underline, "s" strikeout,
// "o" overline; a "-" before a letter switches it off, a "+" (or nothing) on.
void ApplyFontStyleLetters(std::string_view letters, StyleRecord& record);

}  // namespace vocabrix
