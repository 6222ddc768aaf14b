/*
 * Sets a CGridCtrl up once in the constructor (one column per header cell, a header row, one fixed
 * row and column, no selection, editing or resizing), then writes each word row into the columns
 * WordColumns names. Highlight and RowAfter share highlighted_, a grid row number counted from 1
 * with 0 meaning none. OnKey turns kSpeak into the view's speak callback, and Up or Down into its
 * select callback with the row RowAfter picks.
 */
#include "wordgrid/WordGridPresenter.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

#include "app/Phonetic.h"
#include "app/WordText.h"

namespace vocabrix {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kFixedBack = RGB(220, 255, 250);
constexpr COLORREF kHighlight = RGB(230, 230, 230);
constexpr int kRowHeight = 25;

}  // namespace

WordGridPresenter::WordGridPresenter(CGridCtrl& grid, std::span<const GridHeaderCell> header,
                                     WordColumns columns)
    : grid_(grid), columns_(columns) {
  const int count = static_cast<int>(header.size());
  grid.SetColumnCount(count);
  grid.SetRowCount(1);
  grid.SetFixedColumnCount(1);
  grid.SetFixedRowCount(1);
  grid.SetGridLines(GVL_BOTH);
  grid.EnableSelection(false);
  grid.SetEditable(false);
  grid.SetGridBkColor(kWhite);
  grid.SetFrameFocusCell(false);
  grid.SetTrackFocusCell(false);
  grid.SetRowResize(false);
  grid.SetColumnResize(false);
  for (FixedCell cell : {FixedCell::kRow, FixedCell::kColumn, FixedCell::kCorner}) {
    grid.SetFixedCellBkColor(cell, kFixedBack);
  }
  grid.ModifyStyleEx(WS_EX_CLIENTEDGE, WS_EX_STATICEDGE);
  for (int c = 0; c < count; ++c) {
    grid.SetItemText(0, c, header[static_cast<std::size_t>(c)].text);
    grid.SetItemBkColour(0, c, header[static_cast<std::size_t>(c)].back);
  }
  grid.SetRowHeight(0, kRowHeight);
}

void WordGridPresenter::ClearRows() {
  grid_.DeleteNonFixedRows();
}

void WordGridPresenter::SetWordRowCount(int rows) {
  // The extra row is the header: 200 word rows make a grid of 201 rows.
  grid_.SetRowCount(rows + 1);
}

void WordGridPresenter::FillRow(int row, const WordCells& cells, std::string_view lead) {
  if (cells.voice) grid_.SetItemText(row, columns_.voice, "Y");
  grid_.SetItemText(row, columns_.word, std::string(cells.word));
  grid_.SetItemText(row, columns_.phonetic, std::string(cells.phonetic));
  std::string explanation = ExplanationOnOneLine(cells.explanation);
  // Example: lead "3" and explanation "n.   猫" give "3  n.   猫".
  if (!lead.empty()) explanation = std::string(lead) + "  " + explanation;
  grid_.SetItemText(row, columns_.explanation, explanation);
  if (cells.word_colour != CLR_DEFAULT) {
    grid_.SetItemFgColour(row, columns_.word, cells.word_colour);
  }
  SetCellFace(row, columns_.phonetic, kPhoneticFontFace);
  grid_.SetRowHeight(row, kRowHeight);
}

void WordGridPresenter::SetCellFace(int row, int column, const char* face) {
  LOGFONT font = grid_.GetItemFont(row, column);
  // Zeroing the face first and copying one byte short keeps the name terminated, even when face
  // fills the whole field.
  std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
  std::strncpy(font.lfFaceName, face, sizeof font.lfFaceName - 1);
  grid_.SetItemFont(row, column, font);
}

bool WordGridPresenter::Highlight(int row) {
  if (row <= 0) return false;
  // The old row is whitened only while the grid still has it; once rows have shrunk past it, it is
  // simply replaced.
  if (IsWordRow(highlighted_)) PaintRow(highlighted_, kWhite);
  highlighted_ = row;
  PaintRow(row, kHighlight);
  grid_.Invalidate();
  return true;
}

int WordGridPresenter::RowAfter(GridKey key) const {
  const int last = grid_.GetRowCount() - 1;
  // last < 1 means the grid holds only the header row.
  if (last < 1 || key == GridKey::kSpeak) return 0;
  if (!IsWordRow(highlighted_)) return 1;
  // Example: with rows 1 to 200 and row 200 highlighted, Down gives clamp(201, 1, 200) = 200; Up
  // from row 1 stays at 1.
  return std::clamp(highlighted_ + (key == GridKey::kUp ? -1 : 1), 1, last);
}

void WordGridPresenter::OnKey(GridKey key, const std::function<void(int row)>& select,
                              const std::function<void()>& speak) {
  if (key == GridKey::kSpeak) {
    speak();
    return;
  }
  const int row = RowAfter(key);
  if (row == 0) return;
  select(row);
  grid_.EnsureRowVisible(row);
}

void WordGridPresenter::PaintRow(int row, COLORREF colour) {
  // Starting at the fixed column count keeps the position column in its fixed background.
  for (int c = grid_.GetFixedColumnCount(); c < grid_.GetColumnCount(); ++c) {
    grid_.SetItemBkColour(row, c, colour);
  }
}

}  // namespace vocabrix
