// WordGridPresenter on a grid of its own, with the word's cells in another order than the word
// library's: the set-up both views share, a row's word cells and fonts, and the one grey row as
// the grid draws it.
#include "wordgrid/WordGridPresenter.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>

#include "PixelProbe.h"

namespace vocabrix {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGrey = RGB(230, 230, 230);
constexpr COLORREF kFixed = RGB(220, 255, 250);
constexpr COLORREF kLine = RGB(192, 192, 192);  // the grid's lines

constexpr GridHeaderCell kHeader[] = {{"序号", RGB(180, 225, 200)},
                                      {"单词", RGB(240, 238, 166)},
                                      {"中文解释", RGB(217, 250, 103)},
                                      {"声", RGB(237, 184, 169)},
                                      {"音标", RGB(210, 159, 243)}};
// A colour as Back() reads it.
QRgb Rgb(COLORREF colour) {
  return test::ToRgb(colour) & 0xFFFFFF;
}

constexpr WordColumns kColumns{.voice = 3, .word = 1, .phonetic = 4, .explanation = 2};

class WordGridPresenterTest : public testing::Test {
 protected:
  WordGridPresenterTest() {
    parent_.resize(500, 200);
    grid_.setGeometry(0, 0, 500, 200);
    const int widths[] = {40, 120, 200, 30, 100};
    for (int c = 0; c < 5; ++c) grid_.SetColumnWidth(c, widths[c]);
  }
  void SetUp() override {
    parent_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent_));
    grid_.clearFocus();  // the grid as it rests, without the focus frame
  }
  // Three rows of words, the second without a recording and in the grid's own colour.
  void FillThreeRows() {
    words_.SetWordRowCount(3);
    words_.FillRow(1, {.word = "abandon",
                       .phonetic = "X'bCndXn",
                       .explanation = "vt.\\n放弃\\n[经] 委付",
                       .voice = true,
                       .word_colour = kWordColour});
    words_.FillRow(2, {.word = "dog", .phonetic = "dQg", .explanation = "n.\\n狗"});
    words_.FillRow(3, {.word = "cat", .phonetic = "kCt", .explanation = "n.\\n猫", .voice = true});
  }
  // The colour of a cell's corner, away from its text and lines, as the grid paints it now.
  QRgb Back(int row, int column) {
    QApplication::processEvents();
    const QRect cell = grid_.CellRect(row, column);
    return test::Shot(grid_).pixel(cell.left() + 1, cell.top() + 1) & 0xFFFFFF;
  }

  QWidget parent_;
  CGridCtrl grid_{&parent_, 1};
  WordGridPresenter words_{grid_, kHeader, kColumns};
};

// Down a column of the grid as it shows: one character a pixel, 'e' the window's edge, 'H' the
// column's header colour, '-' a grid line, 'w' white, 'F' the fixed cells' colour, '?' anything
// else (text).
std::string Column(const QImage& shot, int x, int from, int to, QRgb header) {
  std::string column;
  for (int y = from; y < to; ++y) {
    const QRgb p = shot.pixel(x, y) & 0xFFFFFF;
    column += p == header        ? 'H'
              : p == Rgb(kLine)  ? '-'
              : p == Rgb(kWhite) ? 'w'
              : p == Rgb(kFixed) ? 'F'
              : x == 0 || y == 0 ? 'e'
                                 : '?';
  }
  return column;
}

TEST_F(WordGridPresenterTest, TheGridShowsItsHeaderOverWhiteRowsTwentyFivePixelsHighInAThinEdge) {
  // Before any word: the header row alone, one pixel inside the edge, 25 pixels high with its
  // line, white below.
  QApplication::processEvents();
  QImage shot = test::Shot(grid_);
  const QRgb word_header = Rgb(kHeader[1].back);
  EXPECT_EQ(Column(shot, 43, 0, 60, word_header),
            "e" + std::string(24, 'H') + "-" + std::string(34, 'w'));
  // The edge is sunken: shaded on the top and left, lighter on the right and bottom.
  EXPECT_LT(qGray(shot.pixel(0, 100)), qGray(shot.pixel(499, 100)));
  EXPECT_LT(qGray(shot.pixel(100, 0)), qGray(shot.pixel(100, 199)));
  // Along the header: each column in its own colour, the lines between them where the
  // widths put them (40, 120, 200, 30, 100), each header's text inside its cell.
  std::string row;
  for (int x = 0; x < 491; ++x) {
    const QRgb p = shot.pixel(x, 3) & 0xFFFFFF;
    char c = '?';
    for (int i = 0; i < 5; ++i) {
      if (p == Rgb(kHeader[i].back)) c = static_cast<char>('0' + i);
    }
    row += p == Rgb(kLine) ? '|' : c;
  }
  EXPECT_EQ(row, "?" + std::string(39, '0') + "|" + std::string(119, '1') + "|" +
                     std::string(199, '2') + "|" + std::string(29, '3') + "|" +
                     std::string(99, '4') + "|");
  for (int c = 0; c < 5; ++c) {
    SCOPED_TRACE(c);
    const QRect cell = grid_.CellRect(0, c);
    const QImage inside = shot.copy(cell.adjusted(0, 0, -1, -1));
    EXPECT_FALSE(test::InkBox(inside, Rgb(kHeader[c].back)).isEmpty()) << "the header's text";
  }

  // Three words: their rows are 25 pixels high, white, the fixed column in its colour.
  FillThreeRows();
  QApplication::processEvents();
  shot = test::Shot(grid_);
  const std::string word_row = std::string(24, 'w') + "-";
  EXPECT_EQ(Column(shot, 43, 0, 110, word_header), "e" + std::string(24, 'H') + "-" + word_row +
                                                       word_row + word_row + std::string(9, 'w'));
  const std::string fixed_row = std::string(24, 'F') + "-";
  EXPECT_EQ(Column(shot, 3, 26, 110, word_header),
            fixed_row + fixed_row + fixed_row + std::string(9, 'w'));
}

TEST_F(WordGridPresenterTest, FillsTheWordsCellsInTheColumnsItWasGiven) {
  FillThreeRows();
  const struct {
    const char* name;
    int row, column;
    std::string text;
  } cells[] = {
      {"the word", 1, 1, "abandon"}, {"the explanation on one line", 1, 2, "vt. 放弃 [经] 委付"},
      {"a recording", 1, 3, "Y"},    {"the transcription in the font's letters", 1, 4, "X'bCndXn"},
      {"no recording", 2, 3, ""},    {"the fixed column is the view's", 1, 0, ""}};
  for (const auto& c : cells) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(grid_.GetItemText(c.row, c.column), c.text);
  }
  EXPECT_EQ(grid_.GetItemFgColour(1, 1), kWordColour);
  EXPECT_EQ(grid_.GetItemFgColour(2, 1), CLR_DEFAULT) << "no colour given: the grid's own";
  for (int row = 1; row <= 3; ++row) EXPECT_EQ(grid_.GetRowHeight(row), 25);

  // The transcription takes the phonetic face in the grid's font otherwise; so does a face set
  // on another cell, whatever that cell's font was before.
  const LOGFONT plain = grid_.GetItemFont(1, 1);
  LOGFONT expected = plain;
  std::memset(expected.lfFaceName, 0, sizeof expected.lfFaceName);
  std::strcpy(expected.lfFaceName, "Vocabrix Phonetic Plain");
  const LOGFONT phonetic = grid_.GetItemFont(1, 4);
  EXPECT_EQ(std::memcmp(&phonetic, &expected, sizeof expected), 0);
  words_.SetCellFace(2, 1, "Fixedsys");
  words_.SetCellFace(2, 1, "宋体");
  const LOGFONT back = grid_.GetItemFont(2, 1);
  EXPECT_EQ(std::memcmp(&back, &plain, sizeof plain), 0);
}

TEST_F(WordGridPresenterTest, OneRowIsGreyAndTheRowBeforeTurnsWhiteAgain) {
  FillThreeRows();
  for (int no_row : {0, -1}) {
    EXPECT_FALSE(words_.Highlight(no_row));
    EXPECT_EQ(words_.highlighted_row(), 0);
  }
  ASSERT_TRUE(words_.Highlight(2));
  for (int c = 1; c < 5; ++c) EXPECT_EQ(Back(2, c), Rgb(kGrey)) << c;
  EXPECT_EQ(Back(2, 0), Rgb(kFixed)) << "the fixed column stays";
  EXPECT_EQ(Back(1, 1), Rgb(kWhite));

  words_.Highlight(3);
  EXPECT_EQ(words_.highlighted_row(), 3);
  EXPECT_EQ(Back(2, 4), Rgb(kWhite));
  EXPECT_EQ(Back(3, 4), Rgb(kGrey));

  // A refill to fewer rows: the highlighted row has gone, and the next highlight paints its own
  // row only.
  words_.ClearRows();
  words_.SetWordRowCount(1);
  words_.FillRow(1, {.word = "ant", .phonetic = "Cnt", .explanation = "n.\\n蚂蚁"});
  EXPECT_EQ(grid_.GetRowCount(), 2);
  EXPECT_EQ(Back(1, 1), Rgb(kWhite)) << "new cells carry no highlight";
  words_.Highlight(1);
  EXPECT_EQ(Back(1, 1), Rgb(kGrey));

  // A forgotten highlight is left as it is drawn; the next one does not whiten it.
  words_.SetWordRowCount(2);
  words_.Highlight(2);
  words_.ForgetHighlight();
  EXPECT_EQ(words_.highlighted_row(), 0);
  words_.Highlight(1);
  EXPECT_EQ(Back(2, 1), Rgb(kGrey));
  EXPECT_EQ(Back(1, 1), Rgb(kGrey));
}

}  // namespace
}  // namespace vocabrix

namespace vocabrix {
namespace {

// Where Up and Down move the highlight of a grid of three word rows (or none).
TEST_F(WordGridPresenterTest, UpAndDownMoveTheHighlightWithinTheWordRows) {
  const struct {
    const char* name;
    int rows;
    int highlighted;  // 0: none
    GridKey key;
    int expected;
  } cases[] = {
      {"Down, none highlighted: the first", 3, 0, GridKey::kDown, 1},
      {"Up, none highlighted: the first", 3, 0, GridKey::kUp, 1},
      {"Down from the first", 3, 1, GridKey::kDown, 2},
      {"Up from the second", 3, 2, GridKey::kUp, 1},
      {"Up from the first stays", 3, 1, GridKey::kUp, 1},
      {"Down from the last stays", 3, 3, GridKey::kDown, 3},
      {"a highlight beyond the rows (a shorter refill): the first", 3, 7, GridKey::kDown, 1},
      {"no word rows: none", 0, 0, GridKey::kDown, 0},
      {"speak moves nothing", 3, 2, GridKey::kSpeak, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    words_.ClearRows();
    if (c.rows > 0) FillThreeRows();
    words_.ForgetHighlight();
    if (c.highlighted > 0) words_.Highlight(c.highlighted);
    EXPECT_EQ(words_.RowAfter(c.key), c.expected);
  }
}

}  // namespace
}  // namespace vocabrix
