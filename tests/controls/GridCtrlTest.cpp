// CGridCtrl: the view's row numbers over Qt's table (row 0 the header), cells outside the grid,
// fonts as descriptions, the clicks with their cells, hidden columns and what is drawn.
#include "controls/GridCtrl.h"

#include <cstring>

#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QTest>

#include "PixelProbe.h"

namespace vocabrix {
namespace {

using test::ToRgb;

// Given to all three kinds of fixed cell (row, column and corner), so the drawing test expects it
// both in header cells without their own colour and in the fixed column.
constexpr COLORREF kFixed = RGB(220, 255, 250);
// Only header cell (0, 1) gets this colour, so the drawing test can tell that a cell's own
// background wins over the fixed colour.
constexpr COLORREF kHeaderBack = RGB(240, 238, 166);
// Serves twice: it is written to addresses outside the grid, where it must not stick, and it is
// the background of the highlighted word cell.
constexpr COLORREF kGrey = RGB(230, 230, 230);

// A grid of 4 columns (25, 150, 100, 120), one fixed row and column, `rows` word rows of 25
// pixels, as the word library sets its grid up.
struct GridFixture {
  // The row count is `rows + 1` because row 0 is the header: GridFixture(3) gives GetRowCount() 4,
  // with "word1" to "word3" in column 1 of rows 1 to 3.
  explicit GridFixture(int rows) {
    // The columns fill 25 + 150 + 100 + 120 = 395 of the 420 pixels, and four rows of 25 fill 100
    // of the 200. This leaves x 405 right of the columns and y 190 below the rows for the click
    // test.
    parent.resize(420, 200);
    grid.setGeometry(0, 0, 420, 200);
    grid.SetColumnCount(4);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    grid.SetRowCount(rows + 1);
    grid.ModifyStyleEx(WS_EX_CLIENTEDGE, WS_EX_STATICEDGE);
    const int widths[] = {25, 150, 100, 120};
    for (int c = 0; c < 4; ++c) grid.SetColumnWidth(c, widths[c]);
    // All three fixed kinds get the same colour, so one expected value covers the corner, the
    // header and the fixed column.
    for (FixedCell f : {FixedCell::kRow, FixedCell::kColumn, FixedCell::kCorner}) {
      grid.SetFixedCellBkColor(f, kFixed);
    }
    // The loop runs to `rows` inclusive, so the header row is 25 pixels high as well.
    for (int r = 0; r <= rows; ++r) grid.SetRowHeight(r, 25);
    grid.SetItemText(0, 1, "单词");
    grid.SetItemBkColour(0, 1, kHeaderBack);
    for (int r = 1; r <= rows; ++r) grid.SetItemText(r, 1, "word" + std::to_string(r));
    parent.show();
    // EXPECT only records a failed wait and goes on, so the fixture is still fully built.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&parent));
  }
  // The centre of the cell in the grid's coordinates, used both as a click point and as a hit-test
  // point.
  QPoint CellCentre(int row, int column) { return grid.CellRect(row, column).center(); }

  QWidget parent;
  // Declared after `parent`, so it is built after it and destroyed before it. The grid is a child
  // of `parent`, and this order keeps the parent from deleting a member object.
  CGridCtrl grid{&parent, 1007};
};

TEST(GridCtrl, RowZeroIsTheHeaderAndCellsOutsideTheGridReadAsEmpty) {
  GridFixture f(3);
  EXPECT_EQ(f.grid.GetRowCount(), 4);
  EXPECT_EQ(f.grid.GetItemText(0, 1), "单词");
  EXPECT_EQ(f.grid.GetItemText(2, 1), "word2");
  // 0x7FFFFFFF is the largest int. With -5 this shows that item data round-trips at both extremes
  // of its range.
  f.grid.SetItemData(2, 0, 0x7FFFFFFF);
  f.grid.SetItemData(3, 0, -5);
  EXPECT_EQ(f.grid.GetItemData(2, 0), 0x7FFFFFFF);
  EXPECT_EQ(f.grid.GetItemData(3, 0), -5);
  EXPECT_EQ(f.grid.GetItemBkColour(0, 1), kHeaderBack);
  // A cell never given a colour reads CLR_DEFAULT, the same value that addresses outside the grid
  // return below.
  EXPECT_EQ(f.grid.GetItemBkColour(1, 1), CLR_DEFAULT);

  // Row 4 equals the row count and column 4 the column count, so these are one past the end. 1 <<
  // 30 probes indices far out of range.
  const struct {
    const char* name;
    int row, column;
  } outside[] = {{"row past the end", 4, 1},
                 {"negative row", -1, 1},
                 {"column past", 1, 4},
                 {"negative column", 1, -1},
                 {"far away", 1 << 30, 1 << 30}};
  // Each write must be ignored, and each read must return the defaults: empty text, data 0,
  // CLR_DEFAULT and the default face.
  for (const auto& c : outside) {
    SCOPED_TRACE(c.name);
    f.grid.SetItemText(c.row, c.column, "x");  // nothing happens
    f.grid.SetItemData(c.row, c.column, 9);
    f.grid.SetItemBkColour(c.row, c.column, kGrey);
    EXPECT_EQ(f.grid.GetItemText(c.row, c.column), "");
    EXPECT_EQ(f.grid.GetItemData(c.row, c.column), 0);
    EXPECT_EQ(f.grid.GetItemBkColour(c.row, c.column), CLR_DEFAULT);
    EXPECT_STREQ(f.grid.GetItemFont(c.row, c.column).lfFaceName, "宋体");
  }
  // The count is still 4, so no out-of-range write grew the grid.
  EXPECT_EQ(f.grid.GetRowCount(), 4);

  // Only the one fixed row is kept, so the count drops from 4 to 1 and the header text survives.
  f.grid.DeleteNonFixedRows();
  EXPECT_EQ(f.grid.GetRowCount(), 1);
  EXPECT_EQ(f.grid.GetItemText(0, 1), "单词");  // the header stays
  EXPECT_EQ(f.grid.GetItemText(1, 1), "");
  // Row 1 held "word1" before the deletion. Growing back to 3 rows must not bring that text back.
  f.grid.SetRowCount(3);
  EXPECT_EQ(f.grid.GetItemText(1, 1), "") << "new rows start empty";
}

TEST(GridCtrl, AFontIsReadBackAsItsDescriptionAndDrawsInTheMappedFamily) {
  GridFixture f(2);
  LOGFONT font = f.grid.GetItemFont(1, 2);
  // A negative LOGFONT height gives the character height, so a default cell font is 12 pixels.
  EXPECT_EQ(font.lfHeight, -12);
  // Only the face changes, and every other field is kept from the cell's own description. The name
  // has to come back unchanged even if no such font is installed.
  std::strcpy(font.lfFaceName, "Vocabrix Phonetic Plain");
  f.grid.SetItemFont(1, 2, font);
  // Cell (1, 1)'s description is copied with only the weight changed and assigned to a different
  // cell, (2, 1).
  LOGFONT song = f.grid.GetItemFont(1, 1);
  song.lfWeight = FW_BOLD;
  f.grid.SetItemFont(2, 1, song);

  EXPECT_STREQ(f.grid.GetItemFont(1, 2).lfFaceName, "Vocabrix Phonetic Plain");
  EXPECT_STREQ(f.grid.GetItemFont(2, 2).lfFaceName, "宋体") << "only the cell that was set";
  EXPECT_EQ(f.grid.GetItemFont(2, 1).lfWeight, FW_BOLD);
  // 宋体 maps to the same installed family as the raster layer's fonts.
  EXPECT_EQ(f.grid.item(1, 1)->font().family(), SubstituteFace("宋体"));
  // FW_BOLD in the description has to become Qt's Bold weight on the item's font.
  EXPECT_EQ(f.grid.item(1, 1)->font().weight(), QFont::Bold);

  // Regression: cells were drawn in whatever font the painter last had, not in their own.
  LOGFONT mono = f.grid.GetItemFont(1, 3);
  // Both cells hold the same six narrow letters, and only (2, 3) gets a 16-pixel monospaced face,
  // so any difference in ink width comes from the font alone.
  std::strcpy(mono.lfFaceName, "Courier");
  mono.lfHeight = -16;
  f.grid.SetItemText(1, 3, "iiiiii");
  f.grid.SetItemText(2, 3, "iiiiii");
  f.grid.SetItemFont(2, 3, mono);
  const QImage shot = test::Shot(f.grid);
  const auto ink = [&](int row) {
    // The shrink of 1 at the top left and 2 at the bottom right keeps the cell's grid lines out of
    // the ink box.
    const QRect cell = f.grid.CellRect(row, 3).adjusted(1, 1, -2, -2);
    return test::InkBox(shot.copy(cell), ToRgb(RGB(255, 255, 255))).width();
  };
  EXPECT_GT(ink(2), ink(1) + 10) << "a monospaced i is far wider";
}

TEST(GridCtrl, ClicksTellTheirCellAndButtonRowZeroForTheHeaderMinusOneOutside) {
  GridFixture f(3);
  struct Case {
    const char* name;
    Qt::MouseButton button;
    QPoint point;  // in the grid
    int row, column;
  };
  const Case cases[] = {
      {"word cell", Qt::LeftButton, f.CellCentre(3, 2), 3, 2},
      {"fixed column", Qt::LeftButton, f.CellCentre(1, 0), 1, 0},
      {"header", Qt::LeftButton, f.CellCentre(0, 1), 0, 1},
      {"below the rows", Qt::LeftButton, QPoint(100, 190), -1, -1},
      {"right of the columns", Qt::LeftButton, QPoint(405, 40), -1, -1},
      {"right button on a cell", Qt::RightButton, f.CellCentre(2, 3), 2, 3},
      {"right button outside", Qt::RightButton, QPoint(100, 190), -1, -1},
      {"right button on the header", Qt::RightButton, f.CellCentre(0, 3), 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QSignalSpy clicks(&f.grid, &CGridCtrl::gridClicked);
    // Clicks go to the child that really receives them, such as the viewport or the header, so the
    // point is turned into that child's coordinates. The grid then has to map them back to a cell.
    QWidget* target = f.grid.childAt(c.point);
    // Even the "outside" points must fall on a child, such as the empty viewport area, for the -1,
    // -1 case to be reached at all.
    ASSERT_NE(target, nullptr);
    QTest::mouseClick(target, c.button, {}, target->mapFrom(&f.grid, c.point));
    // Exactly one gridClicked per click. Its arguments are row, column and mouse button, in that
    // order.
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][0].toInt(), c.row);
    EXPECT_EQ(clicks[0][1].toInt(), c.column);
    EXPECT_EQ(clicks[0][2].value<Qt::MouseButton>(), c.button);
  }
  // The middle button tells nothing, on a cell or on the header.
  QSignalSpy clicks(&f.grid, &CGridCtrl::gridClicked);
  // One spy covers both middle clicks, so a signal from either the cell or the header would make
  // the count nonzero.
  for (const QPoint point : {f.CellCentre(2, 2), f.CellCentre(0, 2)}) {
    QWidget* target = f.grid.childAt(point);
    QTest::mouseClick(target, Qt::MiddleButton, {}, target->mapFrom(&f.grid, point));
  }
  EXPECT_EQ(clicks.size(), 0);
}

TEST(GridCtrl, AColumnOfWidthZeroIsHiddenAndItsNeighbourTakesItsPlace) {
  GridFixture f(2);
  // Taken before hiding: column 1 spans x 25 to 174, so its centre is about 99.
  const int x = f.CellCentre(1, 1).x();
  // With column 1 at width 0, column 2 starts at x 25 and ends at 124, so x 99 now falls in column
  // 2.
  f.grid.SetColumnWidth(1, 0);
  EXPECT_EQ(f.grid.GetColumnWidth(1), 0);
  EXPECT_TRUE(f.grid.CellRect(1, 1).isEmpty());
  int row = 0, column = 0;
  f.grid.CellAt(QPoint(x, f.CellCentre(1, 2).y()), row, column);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(column, 2);
  // Width 150 restores column 1's span, so the same x is back in column 1.
  f.grid.SetColumnWidth(1, 150);
  f.grid.CellAt(QPoint(x, f.CellCentre(1, 2).y()), row, column);
  EXPECT_EQ(column, 1);
}

TEST(GridCtrl, CellsAreDrawnInTheirOwnTheFixedOrTheDefaultBackground) {
  GridFixture f(2);
  f.grid.SetItemBkColour(2, 2, kGrey);
  // With empty text, nothing is drawn over the highlighted cell's background.
  f.grid.SetItemText(2, 2, "");
  const QImage shot = test::Shot(f.grid);
  const struct {
    const char* name;
    int row, column;
    COLORREF colour;
  } cases[] = {{"header cell with its own colour", 0, 1, kHeaderBack},
               {"header corner", 0, 0, kFixed},
               {"header cell without a colour", 0, 2, kFixed},
               {"fixed column", 1, 0, kFixed},
               {"word cell", 1, 2, RGB(255, 255, 255)},
               {"highlighted cell", 2, 2, kGrey}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QRect r = f.grid.CellRect(c.row, c.column);
    // A corner of the cell away from its text and its lines.
    EXPECT_EQ(shot.pixel(r.left() + 1, r.top() + 1) & 0xFFFFFF, ToRgb(c.colour) & 0xFFFFFF);
  }
  // The text of a word cell is drawn inside it.
  const QRect cell = f.grid.CellRect(1, 1);
  // InkBox against white finds the glyphs inside the cell, with the borders trimmed off as above.
  EXPECT_FALSE(
      test::InkBox(shot.copy(cell.adjusted(1, 1, -2, -2)), ToRgb(RGB(255, 255, 255))).isEmpty());
}

}  // namespace
}  // namespace vocabrix
