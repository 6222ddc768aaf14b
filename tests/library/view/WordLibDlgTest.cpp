// The word library view on a small dictionary: the start state, category links, paging at the
// edges, search as the learner types, choosing a row, the details and the speaker link.
#include "library/view/WordLibDlg.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include "DictionaryFixture.h"
#include "app/Phonetic.h"
#include "controls/BitmapEdit.h"
#include "controls/GridCtrl.h"
#include "controls/IconButton.h"
#include "controls/TextLabel.h"
#include "library/view/WordLibMarkup.h"
#include "markup/MarkupLabel.h"

namespace vocabrix {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGrey = RGB(230, 230, 230);

// 105 words "aa000".."aa104" (every fifth also in category 2: 21 words), then twelve "bx01" to
// "bx12" whose explanations mean "to give up", then "cat" (a recording, flag 1, and a
// transcription) and "dog" (flag 2). All of them carry bit value 1. In table order.
std::vector<DictWord> LibraryWords() {
  std::vector<DictWord> words;
  int id = 1;
  for (int i = 0; i < 105; ++i, ++id) {
    char word[8];
    std::snprintf(word, sizeof word, "aa%03d", i);
    words.push_back(
        {id, word, "", 0, "n.\\n词" + std::to_string(i), 1 | (i % 5 == 0 ? CategoryBit(2) : 0)});
  }
  for (int i = 1; i <= 12; ++i, ++id) {
    char word[8];
    std::snprintf(word, sizeof word, "bx%02d", i);
    words.push_back({id, word, "", 0, "v.\\n放弃" + std::to_string(i), 1});
  }
  words.push_back({500, "cat", "k\\x", 1, "n.\\n猫", 1});
  words.push_back({501, "dog", "dQg", 2, "n.\\n狗", 1});
  return words;
}

class WordLibDlgTest : public test::DictionaryTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Write(LibraryWords()));
    parent_.resize(708, 544);
    view_ =
        new CWordLibDlg(&parent_, {.db = &db_, .speak = [this](int id) { spoken_.push_back(id); }});
    view_->setGeometry(0, 0, 708, 544);
    parent_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent_));
  }

  CGridCtrl& grid() { return view_->grid(); }
  std::vector<std::string> Column(int column) {
    std::vector<std::string> texts;
    for (int r = 1; r < grid().GetRowCount(); ++r) texts.push_back(grid().GetItemText(r, column));
    return texts;
  }
  std::string Status() { return view_->status_line().WindowText(); }
  const std::string& Details() { return view_->details().markup_text(); }
  // Clicks the link of `label` whose msg text is `text`.
  static void ClickLink(CMarkupLabel& label, const std::string& text) {
    for (const HotArea& area : label.renderer().hot_areas()) {
      if (area.target != text) continue;
      const RECT& r = area.rect;
      QTest::mouseClick(&label, Qt::LeftButton, {},
                        QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
      return;
    }
    ADD_FAILURE() << "no link " << text;
  }
  void Click(int row, int column) {
    const QPoint at = grid().CellRect(row, column).center();
    QWidget* target = grid().childAt(at);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&grid(), at));
  }

  QWidget parent_;
  CWordLibDlg* view_ = nullptr;
  std::vector<int> spoken_;
};

std::vector<std::string> Words(const char* format, int first, int last) {
  std::vector<std::string> words;
  for (int i = first; i <= last; ++i) {
    char word[16];
    std::snprintf(word, sizeof word, format, i);
    words.emplace_back(word);
  }
  return words;
}

TEST_F(WordLibDlgTest, StartsOnTheFirstTenWordsOfAllCategoriesWithThePlaceholder) {
  EXPECT_NE(view_->category_menu().markup_text().find(
                "<a msg=0><font size=14 color=magenta>全部分类</font>"),
            std::string::npos);
  EXPECT_EQ(Column(kWordColumn), Words("aa%03d", 0, 9));
  EXPECT_EQ(Status(), "【119】单词 【1/12】页");
  EXPECT_EQ(Details(), "<table align='left' valign='top'><tr><td>" +
                           std::string(kDetailsPlaceholder) + "</td></tr></table>");
  EXPECT_EQ(grid().GetItemText(0, kExplanationColumn), "中文解释");
  EXPECT_EQ(grid().GetItemText(1, kExplanationColumn), "n. 词0") << "line breaks as blanks";
  EXPECT_EQ(grid().GetItemFgColour(1, kWordColumn), RGB(0, 0, 128));
  EXPECT_STREQ(grid().GetItemFont(1, kPhoneticColumn).lfFaceName, kPhoneticFontFace);
  std::vector<int> ids;
  for (const WordLibRow& row : view_->rows()) ids.push_back(row.word_id);
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(grid().GetRowHeight(10), 25);
  // The controls stand where the layout puts them in the 708 x 544 view.
  EXPECT_EQ(grid().geometry(), QRect(147, 29, 560, 277));
  EXPECT_EQ(view_->details().geometry(), QRect(147, 306, 560, 237));
  EXPECT_EQ(view_->search_box().geometry(), QRect(147, 5, 168, 24)) << "the bitmap's size";
  EXPECT_EQ(view_->page_button(IDC_LAST_PAGE)->geometry(), QRect(674, 5, 20, 20));
  EXPECT_LE(view_->search_box().geometry().right(), view_->status_line().geometry().left());
  // A page of ten rows fits under the header without scroll bars.
  QApplication::processEvents();  // the table lays its scroll bars out before it paints
  EXPECT_FALSE(grid().verticalScrollBar()->isVisible());
  EXPECT_FALSE(grid().horizontalScrollBar()->isVisible());
}

TEST_F(WordLibDlgTest, ACategoryLinkShowsItsFirstPageAndEmptiesTheSearchBoxWithoutSearching) {
  view_->search_box().SetText("bx");  // twelve results narrow the explanation column
  ASSERT_EQ(grid().GetColumnWidth(kExplanationColumn), kExplanationWidthScrolling);
  Click(2, kWordColumn);
  const std::string details = Details();

  ClickLink(view_->category_menu(), "2");
  EXPECT_EQ(view_->page_state().category, 2);
  EXPECT_NE(view_->category_menu().markup_text().find("<a msg=2><font size=14 color=magenta>"),
            std::string::npos);
  EXPECT_EQ(view_->category_menu().markup_text().find("<a msg=0><font size=14 color=magenta>"),
            std::string::npos);
  EXPECT_EQ(Status(), "【21】单词 【1/3】页");
  EXPECT_EQ(Column(kWordColumn),
            (std::vector<std::string>{"aa000", "aa005", "aa010", "aa015", "aa020", "aa025", "aa030",
                                      "aa035", "aa040", "aa045"}));
  EXPECT_EQ(grid().GetColumnWidth(kExplanationColumn), kExplanationWidth);
  EXPECT_EQ(view_->search_box().GetText(), "");
  EXPECT_EQ(Details(), details) << "the details and the selected row stay";
  EXPECT_EQ(view_->selected_row(), 2);

  // A category the menu does not offer: all words.
  emit view_->category_menu().linkClicked(kCategoryLink, "99", 0);
  EXPECT_EQ(view_->page_state().category, 0);
  EXPECT_EQ(Status(), "【119】单词 【1/12】页");
}

TEST_F(WordLibDlgTest, PagingCommandsMoveWithinThePagesAndDoNothingAtTheEdges) {
  struct Step {
    const char* name;
    PageButton command;
    bool refilled;
    const char* first_word;
    const char* status;
  };
  const Step steps[] = {
      {"previous on the first page", IDC_PREVIOUS_PAGE, false, "aa000", "【119】单词 【1/12】页"},
      {"first on the first page", IDC_FIRST_PAGE, false, "aa000", "【119】单词 【1/12】页"},
      {"next", IDC_NEXT_PAGE, true, "aa010", "【119】单词 【2/12】页"},
      {"last", IDC_LAST_PAGE, true, "bx06", "【119】单词 【12/12】页"},
      {"next on the last page", IDC_NEXT_PAGE, false, "bx06", "【119】单词 【12/12】页"},
      {"last on the last page", IDC_LAST_PAGE, false, "bx06", "【119】单词 【12/12】页"},
      {"previous", IDC_PREVIOUS_PAGE, true, "aa100", "【119】单词 【11/12】页"},
      {"first", IDC_FIRST_PAGE, true, "aa000", "【119】单词 【1/12】页"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    view_->SelectRow(1);  // a refill shows no highlight; a command that does nothing keeps it
    QTest::mouseClick(view_->page_button(s.command), Qt::LeftButton);
    EXPECT_EQ(grid().GetItemText(1, kWordColumn), s.first_word);
    EXPECT_EQ(Status(), s.status);
    EXPECT_EQ(grid().GetItemBkColour(1, kWordColumn), s.refilled ? CLR_DEFAULT : kGrey);
  }
  QTest::mouseClick(view_->page_button(IDC_LAST_PAGE), Qt::LeftButton);
  EXPECT_EQ(Column(kWordColumn).size(), 9u) << "119 words: the last page holds nine";
}

TEST_F(WordLibDlgTest, EveryKeystrokeSearchesAndAnEmptyBoxListsAHundredWords) {
  view_->search_box().setFocus();
  QTest::keyClick(&view_->search_box(), Qt::Key_B);
  EXPECT_EQ(Column(kWordColumn), Words("bx%02d", 1, 12));
  QTest::keyClick(&view_->search_box(), Qt::Key_X);
  QTest::keyClick(&view_->search_box(), Qt::Key_1);
  EXPECT_EQ(Column(kWordColumn), (std::vector<std::string>{"bx10", "bx11", "bx12"}));
  EXPECT_EQ(grid().GetColumnWidth(kExplanationColumn), kExplanationWidth);
  EXPECT_EQ(grid().GetItemFgColour(1, kWordColumn), CLR_DEFAULT) << "results in the default colour";
  // The first result is chosen and its details shown at once.
  EXPECT_EQ(view_->selected_row(), 1);
  EXPECT_EQ(grid().GetItemBkColour(1, kExplanationColumn), kGrey);
  EXPECT_NE(Details().find("bx10"), std::string::npos);

  for (int i = 0; i < 3; ++i) QTest::keyClick(&view_->search_box(), Qt::Key_Backspace);
  EXPECT_EQ(Column(kWordColumn).size(), 100u);
  EXPECT_EQ(grid().GetColumnWidth(kExplanationColumn), kExplanationWidthScrolling);
  QApplication::processEvents();
  EXPECT_TRUE(grid().verticalScrollBar()->isVisible());
  EXPECT_FALSE(grid().horizontalScrollBar()->isVisible()) << "the narrower column makes room";
  EXPECT_EQ(Status(), "【119】单词 【1/12】页") << "a search leaves the paging state alone";

  view_->search_box().SetText("zzz");  // nothing found: the placeholder
  EXPECT_EQ(grid().GetRowCount(), 1);
  EXPECT_NE(Details().find(kDetailsPlaceholder), std::string::npos);

  view_->search_box().SetText("放弃1");  // Chinese: the explanations (放弃1, 放弃10 to 放弃12)
  ASSERT_TRUE(QTest::qWaitFor([this] { return !view_->searching(); }, 60000));
  EXPECT_EQ(Column(kWordColumn), (std::vector<std::string>{"bx01", "bx10", "bx11", "bx12"}));

  QTest::mouseClick(view_->page_button(IDC_NEXT_PAGE),
                    Qt::LeftButton);  // paging after a search: the category again
  EXPECT_EQ(grid().GetItemText(1, kWordColumn), "aa010");
}

TEST_F(WordLibDlgTest, AClickOnARowGreysItAndShowsItsDetailsAClickOnTheHeaderDoesNothing) {
  Click(3, kPhoneticColumn);
  EXPECT_EQ(view_->selected_row(), 3);
  for (int c = kWordColumn; c <= kExplanationColumn; ++c) {
    EXPECT_EQ(grid().GetItemBkColour(3, c), kGrey);
  }
  EXPECT_EQ(grid().GetItemBkColour(3, kVoiceColumn), CLR_DEFAULT) << "the fixed column stays";
  EXPECT_NE(Details().find("<font size=14>aa002</font>"), std::string::npos);

  const std::string details = Details();
  Click(0, kWordColumn);
  EXPECT_EQ(view_->selected_row(), 3);
  EXPECT_EQ(Details(), details);

  Click(5, kWordColumn);
  EXPECT_EQ(grid().GetItemBkColour(3, kWordColumn), kWhite) << "the old row loses the grey";
  EXPECT_EQ(grid().GetItemBkColour(5, kWordColumn), kGrey);
}

// The view keeps the rows' word ids beside the grid; after every kind of refill a click on a row
// shows the details of the word the row shows.
TEST_F(WordLibDlgTest, AfterEveryRefillARowsClickShowsTheWordItShows) {
  const struct {
    const char* name;
    std::function<void()> refill;
    int row;
  } refills[] = {
      {"a page", [&] { QTest::mouseClick(view_->page_button(IDC_LAST_PAGE), Qt::LeftButton); }, 9},
      {"a search", [&] { view_->search_box().SetText("bx1"); }, 3},
      {"a category", [&] { ClickLink(view_->category_menu(), "2"); }, 4},
      {"a longer search", [&] { view_->search_box().SetText("aa0"); }, 20},
      {"the page again",
       [&] { QTest::mouseClick(view_->page_button(IDC_NEXT_PAGE), Qt::LeftButton); }, 1}};
  for (const auto& c : refills) {
    SCOPED_TRACE(c.name);
    c.refill();
    ASSERT_EQ(static_cast<int>(view_->rows().size()), grid().GetRowCount() - 1);
    grid().scrollToBottom();
    Click(c.row, kWordColumn);
    ASSERT_EQ(view_->selected_row(), c.row);
    const std::string word = grid().GetItemText(c.row, kWordColumn);
    EXPECT_NE(Details().find("<font size=14>" + word + "</font>"), std::string::npos) << word;
  }
}

TEST_F(WordLibDlgTest, OnlyARecordingFlagOfOneOffersTheSpeakerWhoseLinkSpeaksTheWord) {
  view_->search_box().SetText("cat");
  EXPECT_EQ(grid().GetItemText(1, kVoiceColumn), "Y");
  EXPECT_EQ(Details(),
            "<table align='left' valign='top'>"
            "<tr><td height=20><b><font size=14>cat</font></b></td></tr>"
            "<tr><td><font size=12>[</font><font color=blue face='Vocabrix Phonetic Plain'>k\\x"
            "</font><font size=12>]</font> <a msg='500'><icon idres=139 width=16 height=16></a>"
            "</td></tr>"
            "<tr><td><font face='宋体' size=13><font color=red><i>n.   </i></font>猫"
            "</font></td></tr></table>");
  ClickLink(view_->details(), "500");
  EXPECT_EQ(spoken_, std::vector<int>{500});
  view_->search_box().SetText("dog");
  EXPECT_EQ(grid().GetItemText(1, kVoiceColumn), "Y");
  EXPECT_EQ(Details().find("<icon"), std::string::npos);
}

}  // namespace
}  // namespace vocabrix

namespace vocabrix {
namespace {

// The view without the mouse: the search box has the keys, Down enters the grid, Up and Down
// choose a row as a click does (details and all, scrolled into sight), Enter or Ctrl+P speak
// the highlighted word from the grid and from the search box; Tab goes to the grid, then the
// page buttons in their order.
TEST_F(WordLibDlgTest, TheKeysAloneSearchChooseAndSpeakAWord) {
  parent_.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&parent_));
  view_->setFocus();
  CBitmapEdit& box = view_->search_box();
  ASSERT_TRUE(box.hasFocus());

  // A page, nothing highlighted: Enter speaks nothing, Down enters on the first row.
  QTest::keyClick(&box, Qt::Key_Return);
  EXPECT_TRUE(spoken_.empty());
  QTest::keyClick(&box, Qt::Key_Down);
  EXPECT_TRUE(grid().hasFocus());
  EXPECT_EQ(view_->selected_row(), 1);
  EXPECT_NE(Details().find("aa000"), std::string::npos);

  // A search highlights its first row: the keys speak it from the box, Down keeps it.
  box.setFocus();
  QTest::keyClicks(&box, QStringLiteral("bx"));
  ASSERT_EQ(grid().GetRowCount(), 13);
  QTest::keyClick(&box, Qt::Key_Return);
  QTest::keyClick(&box, Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(spoken_, (std::vector<int>{106, 106}));
  EXPECT_EQ(box.text(), QStringLiteral("bx")) << "a key reached the box's text";
  QTest::keyClick(&box, Qt::Key_Down);
  ASSERT_TRUE(grid().hasFocus());
  EXPECT_EQ(view_->selected_row(), 1);

  // Down to the last row and past it: each row as a click shows it, the last one scrolled in.
  for (int i = 0; i < 12; ++i) QTest::keyClick(&grid(), Qt::Key_Down);
  EXPECT_EQ(view_->selected_row(), 12);
  EXPECT_EQ(grid().GetItemBkColour(12, kWordColumn), kGrey);
  EXPECT_EQ(grid().GetItemBkColour(1, kWordColumn), kWhite);
  EXPECT_NE(Details().find("bx12"), std::string::npos);
  const QRect last = grid().CellRect(12, kWordColumn);
  EXPECT_TRUE(grid().viewport()->geometry().contains(last)) << "row 12 is out of sight";
  QTest::keyClick(&grid(), Qt::Key_Up);
  EXPECT_EQ(view_->selected_row(), 11);
  EXPECT_NE(Details().find("bx11"), std::string::npos);
  QTest::keyClick(&grid(), Qt::Key_Return);
  QTest::keyClick(&grid(), Qt::Key_Enter, Qt::KeypadModifier);
  QTest::keyClick(&grid(), Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(spoken_, (std::vector<int>{106, 106, 116, 116, 116}));
  // Up with Shift, or P alone, are no grid keys.
  QTest::keyClick(&grid(), Qt::Key_Up, Qt::ShiftModifier);
  QTest::keyClick(&grid(), Qt::Key_P);
  EXPECT_EQ(view_->selected_row(), 11);
  EXPECT_EQ(spoken_.size(), 5u);

  // Tab: the search box, the grid, the page buttons from the first page's to the last's.
  box.setFocus();
  const std::vector<QWidget*> order = {
      &grid(), view_->page_button(IDC_FIRST_PAGE), view_->page_button(IDC_PREVIOUS_PAGE),
      view_->page_button(IDC_NEXT_PAGE), view_->page_button(IDC_LAST_PAGE)};
  for (QWidget* next : order) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next);
  }
}

}  // namespace
}  // namespace vocabrix
