// CGridCtrl: the word grids of the word library and the study views, over Qt's table widget.
//
// Cells are addressed as the views think of them: row 0 is the fixed header row (Qt's
// horizontal header, which stays in place while the rows scroll), rows 1 to GetRowCount() - 1
// are the word rows; columns from 0, the first GetFixedColumnCount() of them fixed (drawn in the
// fixed-cell background, never highlighted; they scroll sideways with the rest). At most one
// fixed row is kept. Every cell has a text (GBK at this side), a background and a text colour
// (CLR_DEFAULT: the grid's defaults), a font given as a LOGFONT (faces map to installed families
// as the raster layer's fonts do) and a 32-bit data value. Reading a cell outside the grid gives
// the empty text, 0 and the default font; writing one does nothing.
//
// The grid draws its cells itself (a plain fill, lines and one line of text, cut with an
// ellipsis) and leaves storage, scrolling and hit testing to Qt. Selection, editing, focus
// cells and resizing by the user stay off whatever the setters say: those setters let a view
// state its set-up and change nothing (EnableSelection clears the selection). A column of
// width 0 is hidden.
//
// The keyboard. The grid takes the focus by Tab or a click and then shows the focus frame
// (controls/FocusFrame.h) along the inside of its rows' area. It moves nothing itself: Up and
// Down, and Enter or Ctrl+P (speak), are told to its owner with gridKey (see KeyOf), which
// knows the row it highlights; the other keys scroll as Qt's table does.
//
// A left or right button released over the grid emits gridClicked with the cell's row and column
// and the button: row 0 for the header, -1 and -1 where no cell is under the pointer. Its owner
// connects to it wherever the grid sits (any parent, layout or container). User-interface thread
// only.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QTableWidget>

#include "platform/desktop/WindowStyles.h"
#include "platform/raster/GdiText.h"

class QKeyEvent;
class QTableWidgetItem;

namespace vocabrix {

enum GridLines : int { GVL_NONE = 0, GVL_HORZ = 1, GVL_VERT = 2, GVL_BOTH = 3 };

// The grid's default cells whose background a view sets: the header row's, the fixed column's,
// and the corner where they meet.
enum class FixedCell { kRow, kColumn, kCorner };

inline constexpr COLORREF CLR_DEFAULT = 0xFF000000;

// What a key asks of a word grid and of what leads into it (the search box): the row above or
// below the highlighted one, or the highlighted word spoken.
enum class GridKey { kUp, kDown, kSpeak };

class CGridCtrl : public QTableWidget {
  Q_OBJECT

 public:
  CGridCtrl(QWidget* parent, unsigned id);
  ~CGridCtrl() override;

  unsigned id() const { return id_; }

  // Counts, the header row included in the rows.
  void SetRowCount(int rows);
  void SetColumnCount(int columns);
  void SetFixedRowCount(int rows);  // 0 or 1 (more count as 1)
  void SetFixedColumnCount(int columns);
  int GetRowCount() const;
  int GetColumnCount() const { return columnCount(); }
  int GetFixedRowCount() const { return fixed_rows_; }
  int GetFixedColumnCount() const { return look_.fixed_columns; }
  // Removes every row below the fixed row.
  void DeleteNonFixedRows();

  void SetGridLines(GridLines lines);
  GridLines GetGridLines() const { return look_.lines; }
  void SetGridBkColor(COLORREF colour);
  void SetFixedCellBkColor(FixedCell which, COLORREF colour);
  // Switches that the grids only ever turn off; kept for what a view states.
  void EnableSelection(bool on);
  void SetEditable(bool on);
  void SetFrameFocusCell(bool on);
  void SetTrackFocusCell(bool on);
  void SetRowResize(bool on);
  void SetColumnResize(bool on);
  // The window's edge: WS_EX_CLIENTEDGE (sunken, two pixels), WS_EX_STATICEDGE (one pixel) or
  // none.
  void ModifyStyleEx(WindowStyle remove, WindowStyle add);
  WindowStyle GetExStyle() const { return ex_style_; }

  void SetRowHeight(int row, int height);
  int GetRowHeight(int row) const;
  void SetColumnWidth(int column, int width);  // 0 hides the column
  int GetColumnWidth(int column) const;

  void SetItemText(int row, int column, const std::string& gbk);
  std::string GetItemText(int row, int column) const;
  void SetItemBkColour(int row, int column, COLORREF colour);
  COLORREF GetItemBkColour(int row, int column) const;
  void SetItemFgColour(int row, int column, COLORREF colour);
  COLORREF GetItemFgColour(int row, int column) const;
  void SetItemFont(int row, int column, const LOGFONT& font);
  LOGFONT GetItemFont(int row, int column) const;
  void SetItemData(int row, int column, std::intptr_t data);  // kept as 32 bits
  std::intptr_t GetItemData(int row, int column) const;
  // Repaints one cell, or the whole grid (header included).
  void RedrawCell(int row, int column);
  void Invalidate();

  // Scrolls the rows so that row `row` (from 1) is wholly shown; nothing for another row.
  void EnsureRowVisible(int row);
  // What `event` asks of a grid: Up, Down (no modifier), Enter, Return or Ctrl+P; none else.
  static std::optional<GridKey> KeyOf(const QKeyEvent& event);

  // The cell under a point of the grid's own coordinates: row 0 on the header, -1 and -1
  // outside all cells.
  void CellAt(QPoint point, int& row, int& column) const;
  // The rectangle of a cell in the grid's coordinates (empty when hidden or outside).
  QRect CellRect(int row, int column) const;

  // What the cells are drawn with (for the grid's own painting).
  struct Look {
    COLORREF cell_back;
    COLORREF fixed_row_back;
    COLORREF fixed_column_back;
    COLORREF corner_back;
    COLORREF line;
    GridLines lines;
    int fixed_columns;
  };
  const Look& look() const { return look_; }

 signals:
  // The left or right button was released over the cell (`row`, `column`), as described above.
  void gridClicked(int row, int column, Qt::MouseButton button);
  // A key of KeyOf pressed while the grid has the focus.
  void gridKey(GridKey key);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  friend class GridHeader;
  friend class GridDelegate;
  // What a cell is drawn from.
  struct CellData {
    QVariant back, text, fore;
    int font = 0;  // index into fonts_ plus one; 0 for the grid's font
  };
  void PaintCell(QPainter& painter, const QRect& rect, const CellData& cell, COLORREF fill,
                 bool centred) const;
  bool Contains(int row, int column) const;
  QTableWidgetItem* Item(int row, int column) const;  // null when it was never written
  struct Role {
    int role;
    QVariant value;
  };
  // Writes roles of one cell, making its item at the first write; nothing outside the grid.
  void WriteCell(int row, int column, std::initializer_list<Role> roles);
  // Emits gridClicked for a left or right button; other buttons tell nothing.
  void Notify(Qt::MouseButton button, int row, int column);
  // The Qt font for a description, made once per distinct description.
  int FontIndex(const LOGFONT& font);

  unsigned id_;
  int fixed_rows_ = 1;
  WindowStyle ex_style_ = WS_EX_CLIENTEDGE;
  Look look_;
  LOGFONT default_font_;
  std::vector<LOGFONT> font_descriptions_;
  std::vector<QFont> fonts_;
  class GridHeader* header_ = nullptr;
  std::unique_ptr<class GridTextCache> text_cache_;
};

}  // namespace vocabrix
