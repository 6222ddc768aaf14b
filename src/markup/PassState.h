// The state of one measuring or drawing pass of the renderer: the pass kind, the counters that
// tie drawing to what measuring recorded, and the pen and rectangle of the stretch of text being
// laid out.
//
// A pass starts from a fresh PassState and the renderer drops it at the end. Counters are
// numbers in text order: lines from 0, tables, links and animated strips from -1 (raised before
// use). The stretch fields belong to the one LayoutInline running (stretches do not nest; a
// table lays out its cells one after the other).
#pragma once

#include <cstdint>

#include "markup/LayoutLimits.h"
#include "markup/LayoutRecords.h"
#include "platform/raster/GdiTypes.h"

namespace vocabrix {

enum class PassKind { Measuring, Drawing };

struct PassState {
  PassKind kind = PassKind::Measuring;
  bool measuring() const { return kind == PassKind::Measuring; }

  int line = 0;  // index of the current line in the renderer's line list
  int table = -1;
  int link = -1;
  int animation = -1;
  int table_depth = 0;                           // tables open around the current text
  std::int64_t grid_cells_left = kMaxGridCells;  // what table grids may still take

  // The stretch being laid out.
  RECT rect;                // its rectangle; the line width W is rect.right - rect.left
  POINT pen;                // where the next piece goes; pen.y is the current line's top
  int line_start_x = 0;     // pen.x when the current line started
  int first_line = 0;       // the stretch's first line
  LineRecord current;       // drawing: the recorded line being drawn
  int remaining_width = 0;  // drawing: unjustified width still to draw on the line (G)
  int remaining_spaces = 0;

  int line_width() const { return rect.right - rect.left; }
  bool line_empty() const { return pen.x == line_start_x; }
};

}  // namespace vocabrix
