// The records a measuring pass leaves for the drawing passes after it, and those a drawing pass
// leaves for the pointer: lines, tables and their cells, hot areas, animated image strips, and
// the attributes of one image tag.
//
// Plain values. The renderer rebuilds lines, tables and animation states at each measuring pass
// and reads them, by index in text order, at each drawing pass; hot areas are emptied by a
// measuring pass and appended to by each drawing pass.
#pragma once

#include <string>
#include <vector>

#include "markup/StyleRecord.h"
#include "platform/raster/GdiTypes.h"

namespace vocabrix {

struct LineRecord {
  int width = 0;   // advances of the line's content, without justification
  int height = 0;  // while open: the largest ascent; once ended: ascent + descent
  int descent = 0;
  int rule_percent = 0;  // percentage widths of the rules on the line, summed
  HAlign alignment = HAlign::Left;
  int space_count = 0;   // space bytes in the line's text pieces
  bool justify = false;  // ended by wrapping: only such lines are justified
};

struct CellLayout {
  int colspan = 0;  // -1: a grid position covered by another cell's span
  int rowspan = 0;
  int content_width = 0;
  int content_height = 0;
  int full_width = 0;  // with padding and border on both sides
  int full_height = 0;
  bool fixed = false;  // the cell has a width attribute
};
inline constexpr int kCoveredCell = -1;

struct TableLayout {
  TableLayout(int column_count, int row_count)
      : columns(column_count),
        rows(row_count),
        cells(static_cast<std::size_t>(column_count) * static_cast<std::size_t>(row_count)),
        column_widths(static_cast<std::size_t>(column_count)),
        row_heights(static_cast<std::size_t>(row_count)),
        fixed_columns(static_cast<std::size_t>(column_count)) {}

  CellLayout& cell(int row, int column) {
    return cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                 static_cast<std::size_t>(column)];
  }
  const CellLayout& cell(int row, int column) const {
    return const_cast<TableLayout*>(this)->cell(row, column);
  }

  int columns;
  int rows;
  std::vector<CellLayout> cells;  // row by row
  std::vector<int> column_widths;
  std::vector<int> row_heights;
  std::vector<bool> fixed_columns;
};

struct HotArea {
  RECT rect;  // right and bottom belong to the area
  LinkKind link_kind = LinkKind::None;
  int link_number = -1;
  std::string target;
};

struct AnimationState {
  int frame = 0;
  int frame_count = 0;
  int tick = 0;
  int period = 0;
};

// The attributes of a "bmp", "icon" or "ilst" tag. Width and height are percentages of the
// natural size unless the text gave pixels.
struct ImageAttributes {
  int index = 0;
  int resource_id = 0;
  int module_resource_id = 0;
  int handle = 0;  // a number the program registered with the renderer; 0 for none
  bool has_handle = false;
  int frame_width = 0;
  int frame_height = 0;
  int width = 100;
  bool width_percent = true;
  int height = 100;
  bool height_percent = true;
  int period = 0;
  int style = 0;
  int hot_style = 0;
  bool use_mask = false;
  COLORREF mask_color = 0xFF00FF;
  std::string file;    // GBK, as the text wrote it
  std::string module;  // a Windows module name: never loaded here
};

}  // namespace vocabrix
