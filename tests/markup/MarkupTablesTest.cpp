// Tables: grid counting, column and row sizing with spans, stretching and alignment, borders
// and backgrounds, nesting, and the word library's category menu.
#include <gtest/gtest.h>

#include <string>

#include "MarkupCanvas.h"
#include "markup/LayoutLimits.h"
#include "markup/TableSearch.h"

namespace vocabrix {
namespace {

using TableTest = test::MarkupCanvas;

TEST(TableSearch, MatchingEndsSkipNestedTables) {
  const std::string text =
      "<table><tr><td>a<table><tr><td>b</td></tr></table>c</td></tr></table>rest";
  EXPECT_EQ(FindTableEnd(text, 0), text.find("</table>rest"));
  const std::size_t row = text.find("<tr>");
  EXPECT_EQ(FindRowEnd(text, row), text.find("</tr></table>rest"));
  EXPECT_EQ(FindCellEnd(text, text.find("<td>")), text.find("</td></tr></table>rest"));
  EXPECT_EQ(FindTableEnd("<table><tr>", 0), 11u);              // no end: the end of the text
  EXPECT_EQ(FindTableEnd("<table><<table></table>", 0), 15u);  // "<<" is no tag
}

TEST_F(TableTest, ExtraWidthIsSharedByTheColumnsWithoutAWidth) {
  const SIZE natural = Measure("<table><tr><td><a>x</a></td><td><a>y</a></td></tr></table>");
  const int cell = Width("x") + 4;  // default padding 2 on both sides
  EXPECT_EQ(natural.cx, 2 * cell + 1 + 1);
  Draw(RECT{0, 0, natural.cx - 1 + 100, 100});
  EXPECT_EQ(Areas(0).at(0).left, 2);
  EXPECT_EQ(Areas(1).at(0).left, cell + 50 + 1 + 2);
  const std::vector<int> stretched = {cell + 50, cell + 50};
  EXPECT_EQ(renderer_.tables().at(0)->column_widths, stretched);  // kept for redraws
}

TEST_F(TableTest, FixedColumnsKeepTheirWidthsAndTheTableMoves) {
  const SIZE natural = Measure(
      "<table align=center border=1 bordercolor=red>"
      "<tr><td width=40>x</td><td width=40>y</td></tr></table>");
  // Rows and cells inherit a one-pixel border: 40 + 2 x (padding 2 + border 1).
  EXPECT_EQ(natural.cx, 46 + 46 + 1 + 2 + 1);
  Draw(RECT{0, 0, natural.cx - 1 + 100, 100});
  EXPECT_EQ(Pixel(50, 5), RGB(255, 0, 0));  // the table's left edge, 50 pixels right
  EXPECT_EQ(Pixel(49, 5), RGB(255, 255, 255));
  const std::vector<int> widths = {46, 46};
  EXPECT_EQ(renderer_.tables().at(0)->column_widths, widths);
}

TEST_F(TableTest, ThickBordersAreRaisedOutsideAndSunkenOneThinAroundCells) {
  const SIZE size = MeasureAndDraw(
      "<table border=3 bordercolorlight=blue bordercolordark=red>"
      "<tr><td width=40 height=20></td></tr></table>");
  const int bottom = size.cy - 2;
  for (int row = 0; row < 3; ++row) EXPECT_EQ(Pixel(20, row), RGB(0, 0, 255)) << row;
  EXPECT_EQ(Pixel(20, bottom), RGB(255, 0, 0));
  EXPECT_EQ(Pixel(20, 3), RGB(255, 0, 0));           // the cell's top edge is dark
  EXPECT_EQ(Pixel(3, 10), RGB(255, 0, 0));           // and its left edge
  EXPECT_EQ(Pixel(20, bottom - 2), RGB(0, 0, 255));  // its bottom edge light, in the gap line
  EXPECT_EQ(Pixel(20, 4), RGB(255, 255, 255));       // one pixel wide
  EXPECT_EQ(size.cy, 3 + 1 + 2 + 20 + 2 + 1 + 3 + 1);
}

TEST_F(TableTest, ADoubleBorderInsetsTheContentByThree) {
  MeasureAndDraw("<table borderstyle=double bordercolor=red><tr><td><a>x</a></td></tr></table>");
  EXPECT_EQ(Pixel(0, 10), RGB(255, 0, 0));
  EXPECT_EQ(Pixel(1, 10), RGB(255, 255, 255));
  EXPECT_EQ(Pixel(2, 10), RGB(255, 0, 0));
  // Cells inherit the double style one pixel wide: 3 + padding 2 + border 1.
  EXPECT_EQ(Areas(0).at(0).left, 6);
}

TEST_F(TableTest, SpansShareTheirMissingPixels) {
  Measure(
      "<table><tr><td colspan=2 width=41></td></tr>"
      "<tr><td width=10></td><td width=10></td></tr></table>");
  const std::vector<int> columns = {22, 23};  // the odd pixel to the right column
  EXPECT_EQ(renderer_.tables().at(0)->column_widths, columns);

  Measure(
      "<table><tr><td rowspan=2 height=41></td><td height=5></td></tr>"
      "<tr><td height=5></td></tr></table>");
  const std::vector<int> rows = {23, 22};  // the odd pixel to the upper row
  EXPECT_EQ(renderer_.tables().at(0)->row_heights, rows);
}

TEST_F(TableTest, ACellSpanningTwoByTwoCoversFourPositions) {
  MeasureAndDraw(
      "<table><tr><td colspan=2 rowspan=2>A</td><td><a>B</a></td></tr>"
      "<tr><td><a>C</a></td></tr>"
      "<tr><td>D</td><td>E</td><td>F</td></tr></table>");
  const TableLayout& t = *renderer_.tables().at(0);
  ASSERT_EQ(t.columns, 3);
  ASSERT_EQ(t.rows, 3);
  EXPECT_EQ(t.cell(0, 0).colspan, 2);
  EXPECT_EQ(t.cell(0, 1).colspan, kCoveredCell);
  EXPECT_EQ(t.cell(1, 0).colspan, kCoveredCell);
  EXPECT_EQ(t.cell(1, 1).rowspan, kCoveredCell);
  EXPECT_EQ(t.cell(1, 2).colspan, 1);
  EXPECT_EQ(Areas(1).at(0).left, Areas(0).at(0).left);  // C starts after the covered pair
  EXPECT_GT(Areas(1).at(0).top, Areas(0).at(0).top);
}

TEST_F(TableTest, SpansPastTheGridAreCutAndCellsPastItDropped) {
  MeasureAndDraw(
      "<table><tr><td rowspan=2>a</td><td>b</td></tr>"
      "<tr><td colspan=2><a>c</a></td></tr></table>");
  const TableLayout& t = *renderer_.tables().at(0);
  ASSERT_EQ(t.columns, 2);
  EXPECT_EQ(t.cell(1, 1).colspan, 1);  // cut at the grid's edge
  EXPECT_EQ(Areas(0).size(), 1u);

  MeasureAndDraw(
      "<table><tr><td rowspan=2>a</td><td>b</td></tr>"
      "<tr><td><a>c</a></td><td><a>d</a></td></tr></table>");
  EXPECT_EQ(Areas(0).size(), 1u);
  EXPECT_TRUE(Areas(1).empty());  // pushed past the last column: dropped
}

TEST_F(TableTest, ANestedTableIsDrawnInsideItsCellAndTextContinuesBelow) {
  MeasureAndDraw(
      "<table><tr><td><a>x</a><table border=1><tr><td><a>y</a></td></tr></table><a>z</a>"
      "</td></tr></table>");
  const int h = LineHeight();
  EXPECT_EQ(renderer_.tables().size(), 2u);
  EXPECT_EQ(Areas(0).at(0).top, 2);
  EXPECT_EQ(Areas(1).at(0).left, 2 + 1 + 1 + 2);  // outer padding, border, cell border, padding
  EXPECT_EQ(Areas(1).at(0).top, 2 + h + 1 + 1 + 2);
  EXPECT_EQ(Areas(2).at(0).top, 2 + h + (1 + 1 + 2 + h + 2 + 1 + 1));
}

TEST_F(TableTest, TextAroundATableFormsTwoStretches) {
  MeasureAndDraw("<a>a</a><table><tr><td height=30></td></tr></table><a>c</a>", 200);
  EXPECT_EQ(Areas(1).at(0).top, LineHeight() + 34);
  EXPECT_EQ(Areas(1).at(0).left, 0);
}

TEST_F(TableTest, BackgroundColourFillsTheBoxButLeavesTheTextTransparent) {
  MeasureAndDraw("<table bgcolor=red cellspacing=2><tr><td width=50 height=30>x</td></tr></table>");
  EXPECT_EQ(Pixel(0, 0), RGB(255, 0, 0));  // the table
  EXPECT_EQ(Pixel(4, 4), RGB(255, 0, 0));  // the cell, above the glyph, not the text background
}

TEST_F(TableTest, CategoryMenuRowsAre31PixelsApart) {
  renderer_.SetStyleSheet(std::nullopt);
  std::string menu = "<center><table align=center><tr><td></td></tr>";
  menu += "<tr><td><font color=red><b>   词汇分类   </b></font></td></tr>";
  menu += "<tr><td height=26><hr></td></tr>";
  const char* const names[] = {"全部分类", "高中英语", "大学英语四级", "托福", "雅思"};
  for (int id = 0; id < 5; ++id) {
    if (id == 0) {
      menu += "<tr><td height=26><b><a msg=0><font size=14 color=magenta>" +
              std::string(names[id]) + "</font></a></b></td></tr>";
    } else {
      menu += "<tr><td height=26><font size=14><a msg=" + std::to_string(id) + ">" + names[id] +
              "</a></font></td></tr>";
    }
  }
  menu += "</table></center>";
  MeasureAndDraw(menu, 200);
  for (int id = 1; id < 5; ++id) {
    EXPECT_EQ(Areas(id).at(0).top - Areas(id - 1).at(0).top, 31) << id;
  }
  const std::vector<int>& rows = renderer_.tables().at(0)->row_heights;
  EXPECT_EQ(rows.at(3), 30);
}

// Regression: spans, spacings and nesting from the text could overflow the grid sums, take
// unbounded memory or recurse until the stack ran out.
TEST_F(TableTest, HugeSpansSpacingsAndDeepNestingStayBounded) {
  const char* const markups[] = {
      "<table><tr><td colspan=2147483647 rowspan=2147483647>x</td></tr></table>",
      "<table cellspacing=2147483647 cellpadding=2147483647 border=2147483647>"
      "<tr><td width=2147483647 height=2147483647>x</td><td>y</td></tr></table>",
      "<table><tr><td colspan=0 rowspan=-3>x</td></tr><td>outside a row</td></table>",
      "<table></table><table><tr></tr></table><table><tr><td>",
  };
  for (const char* markup : markups) {
    const SIZE size = Measure(markup);
    EXPECT_GE(size.cx, 0) << markup;
    EXPECT_LE(size.cx, kMaxCoordinate + 1) << markup;
    Draw(RECT{0, 0, 300, 300});
  }
  std::string deep;
  for (int k = 0; k < 200; ++k) deep += "<table><tr><td>";
  deep += "x";
  Measure(deep);
  Draw(RECT{0, 0, 300, 300});
  EXPECT_EQ(renderer_.tables().size(), static_cast<std::size_t>(kMaxTableDepth));
}

}  // namespace
}  // namespace vocabrix
