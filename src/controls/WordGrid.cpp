/*
 * Turns a freshly made grid into a read-only word list with one header row. It sets counts,
 * behaviour and colours first, then the header texts and backgrounds, and finally the header row's
 * height.
 */
#include "controls/WordGrid.h"

#include <cstddef>

namespace vocabrix {

void SetUpWordGrid(CGridCtrl& grid, std::span<const GridHeaderCell> header, COLORREF fixed_back,
                   int header_height) {
  const int columns = static_cast<int>(header.size());
  grid.SetColumnCount(columns);
  // There is one row only, the header, which the fixed-row count then makes fixed.
  grid.SetRowCount(1);
  grid.SetFixedColumnCount(1);
  grid.SetFixedRowCount(1);
  grid.SetGridLines(GVL_BOTH);
  grid.EnableSelection(false);
  grid.SetEditable(false);
  grid.SetGridBkColor(RGB(255, 255, 255));
  grid.SetFrameFocusCell(false);
  grid.SetTrackFocusCell(false);
  grid.SetRowResize(false);
  grid.SetColumnResize(false);
  for (FixedCell cell : {FixedCell::kRow, FixedCell::kColumn, FixedCell::kCorner}) {
    grid.SetFixedCellBkColor(cell, fixed_back);
  }
  grid.ModifyStyleEx(WS_EX_CLIENTEDGE, WS_EX_STATICEDGE);
  for (int c = 0; c < columns; ++c) {
    grid.SetItemText(0, c, header[static_cast<std::size_t>(c)].text);
    grid.SetItemBkColour(0, c, header[static_cast<std::size_t>(c)].back);
  }
  grid.SetRowHeight(0, header_height);
}

}  // namespace vocabrix
