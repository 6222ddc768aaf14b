// The set-up the program's two word grids share (the word library's and the study view's): what
// the learner can do with them, their colours, edge and header row. Both views call it once,
// right after making their grid.
#pragma once

#include <span>

#include "controls/GridCtrl.h"

namespace vocabrix {

// A header cell of a word grid: its text (GBK) and background.
struct GridHeaderCell {
  const char* text;
  COLORREF back;
};

// One column per header cell and the header row only, one fixed row and one fixed column, lines
// both ways, nothing the learner can select, edit, focus or resize, a white ground, the default
// fixed cells in `fixed_back`, a thin static edge instead of the sunken one, the header cells'
// texts and backgrounds, the header row `header_height` pixels high.
void SetUpWordGrid(CGridCtrl& grid, std::span<const GridHeaderCell> header, COLORREF fixed_back,
                   int header_height);

}  // namespace vocabrix
