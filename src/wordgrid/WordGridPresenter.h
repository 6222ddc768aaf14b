// WordGridPresenter: how the program's word grids look and what they show of a word, in one
// place for the word library view and the study view. It sets a CGridCtrl up (its columns and
// header cells, one fixed row and column, lines both ways, a white ground, the fixed cells' pale
// green, a thin edge, the header row 25 pixels high), fills a row's word cells (the recording
// mark, the word, its transcription in the phonetic font, the explanation on one line, 25
// pixels high) and keeps one row highlighted in grey.
//
// Contract. The presenter draws and holds nothing a view acts on: a view keeps what its rows
// stand for (word ids, record positions, marks) in a vector of its own, grid row r at index
// r - 1, and empties and refills the two together. The highlighted row is a grid row number;
// it stays across a refill until the view forgets it (ForgetHighlight). The grid belongs to the
// view and must outlive the presenter. User-interface thread only.
#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "controls/GridCtrl.h"

namespace vocabrix {

// A header cell of a word grid: its text (GBK) and background.
struct GridHeaderCell {
  const char* text;
  COLORREF back;
};

// The columns a grid shows a word's texts in.
struct WordColumns {
  int voice;
  int word;
  int phonetic;
  int explanation;
};

// One word as its row shows it; the texts are GBK as stored.
struct WordCells {
  std::string_view word;
  std::string_view phonetic;     // in the phonetic font's letters
  std::string_view explanation;  // "\n" pairs for line breaks, shown on one line
  bool voice = false;            // a recording: "Y" in the voice column
  COLORREF word_colour = CLR_DEFAULT;
};

// The word's colour in a row that shows a stored word (a page of the library, a study archive).
inline constexpr COLORREF kWordColour = RGB(0, 0, 128);

class WordGridPresenter {
 public:
  // Sets `grid` up with one column per header cell and the header row only.
  WordGridPresenter(CGridCtrl& grid, std::span<const GridHeaderCell> header, WordColumns columns);

  CGridCtrl& grid() const { return grid_; }

  // Removes every word row.
  void ClearRows();
  // Gives the grid `rows` word rows: new ones are empty, rows beyond go.
  void SetWordRowCount(int rows);
  // Writes the word cells of grid row `row` (from 1); a `lead` that is not empty goes before
  // the explanation, two blanks apart.
  void FillRow(int row, const WordCells& cells, std::string_view lead = {});
  // The cell's font with another face.
  void SetCellFace(int row, int column, const char* face);

  // Greys the word cells (every column but the fixed one) of `row` and whitens those of the row
  // highlighted before, when the grid still has it; false, changing nothing, for the header or
  // no row (row 0 or below). A row beyond the grid's becomes the highlighted row unpainted.
  bool Highlight(int row);
  // The word row Up or Down (kUp, kDown) moves the highlight to: the one above or below, held
  // at the first and last rows, the first when none is highlighted; 0 when the grid has no
  // word rows (or for kSpeak).
  int RowAfter(GridKey key) const;
  // What a grid key does in a view: kSpeak calls `speak`; Up and Down call `select` with the row
  // RowAfter gives (when there is one), then scroll it into sight.
  void OnKey(GridKey key, const std::function<void(int row)>& select,
             const std::function<void()>& speak);
  // Forgets the highlighted row without repainting it (a refill has replaced its cells).
  void ForgetHighlight() { highlighted_ = 0; }
  int highlighted_row() const { return highlighted_; }
  // Whether the grid has word row `row`.
  bool IsWordRow(int row) const { return row > 0 && row < grid_.GetRowCount(); }

 private:
  void PaintRow(int row, COLORREF colour);

  CGridCtrl& grid_;
  WordColumns columns_;
  int highlighted_ = 0;
};

}  // namespace vocabrix
