// The word library view's search as the learner types it, on the real-shaped dictionary: what
// the search adds after its own rows (a form's word, spelling suggestions), how it is marked in
// the grid, the status line and the details, and a Chinese search.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <QThreadPool>

#include "DictionaryFixture.h"
#include "RealShapedDictionary.h"
#include "app/WordText.h"
#include "controls/BitmapEdit.h"
#include "controls/GridCtrl.h"
#include "controls/IconButton.h"
#include "controls/TextLabel.h"
#include "library/view/SearchAdditions.h"
#include "library/view/WordLibDlg.h"
#include "library/view/WordLibMarkup.h"
#include "markup/MarkupLabel.h"
#include "platform/text/Gbk.h"

namespace vocabrix {
namespace {

class WordLibSearchTest : public test::DictionaryTest {
 protected:
  void SetUp() override { Open(true); }
  void Open(bool search_tables) {
    ASSERT_TRUE(test::WriteRealShapedDictionary(path_, search_tables));
    ASSERT_TRUE(OpenDictionary(db_, path_));
    parent_.resize(708, 544);
    NewView();
    parent_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent_));
  }
  // A view of its own, whose explanation index is not built yet, in place of the one before.
  void NewView() {
    delete view_;
    view_ = new CWordLibDlg(&parent_, {.db = &db_, .speak = {}});
    view_->setGeometry(0, 0, 708, 544);
    view_->show();
    view_->search_box().setFocus();
  }
  // Types `text` into the emptied search box, and waits for the answer when the search waits
  // for the explanation index.
  void Type(const QString& text) {
    CBitmapEdit& box = view_->search_box();
    while (!box.text().isEmpty()) QTest::keyClick(&box, Qt::Key_Backspace);
    Press(text);
    AwaitAnswer();
  }
  // Types `text` after what the box holds: ASCII key by key, Chinese as an input method commits
  // it. Nothing else runs meanwhile (no event is processed).
  void Press(const QString& text) {
    CBitmapEdit& box = view_->search_box();
    if (text.front().unicode() < 0x80) {
      QTest::keyClicks(&box, text);
      return;
    }
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(&box, &commit);
  }
  void AwaitAnswer() {
    ASSERT_TRUE(QTest::qWaitFor([this] { return !view_->searching(); }, 60000));
  }
  // Waits until the explanation index has come to the view.
  void AwaitIndex() {
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return !view_->search().NeedsExplanationIndex("放"); }, 60000));
  }
  std::vector<std::string> SearchRows(const char* text) {
    std::vector<WordRow> rows;
    EXPECT_TRUE(FetchSearch(db_, text, 0, rows));
    std::vector<std::string> words;
    for (const WordRow& row : rows) words.emplace_back(FieldText(row.d_word));
    return words;
  }
  CGridCtrl& grid() { return view_->grid(); }
  std::vector<std::string> Column(int column) {
    std::vector<std::string> texts;
    for (int r = 1; r < grid().GetRowCount(); ++r) texts.push_back(grid().GetItemText(r, column));
    return texts;
  }
  void Click(int row) {
    const QPoint at = grid().CellRect(row, kWordColumn).center();
    QWidget* target = grid().childAt(at);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&grid(), at));
  }
  std::string Status() { return view_->status_line().WindowText(); }
  const std::string& Details() { return view_->details().markup_text(); }
  static std::string Lead(const char* relation) {
    return "<table align='left' valign='top'><tr><td><font color=blue size=13>" +
           std::string(relation) + "</font></td></tr><tr><td height=20>";
  }
  static std::string Explanation(const char* word) {
    for (const test::RealShapedWord& w : test::RealShapedWords()) {
      if (std::string_view(w.word) == word) {
        return ExplanationOnOneLine(std::string_view(w.comment).substr(0, 63));
      }
    }
    return {};
  }

  QWidget parent_;
  CWordLibDlg* view_ = nullptr;
};

TEST_F(WordLibSearchTest, AFormThatIsNoHeadwordShowsItsWordMarked) {
  const std::string status = Status();
  Type(QStringLiteral("went"));
  EXPECT_EQ(Column(kWordColumn), std::vector<std::string>{"go"});
  EXPECT_EQ(grid().GetItemText(1, kExplanationColumn), "went: go 的过去式  " + Explanation("go"));
  EXPECT_EQ(grid().GetItemFgColour(1, kWordColumn), kAddedWordColour);
  EXPECT_EQ(Details().rfind(Lead("went: go 的过去式"), 0), 0u) << Details();
  EXPECT_NE(Details().find("<font size=14>go</font>"), std::string::npos);
  EXPECT_EQ(Status(), status) << "a form is no suggestion";
}

TEST_F(WordLibSearchTest, AnExactFormLeadsMarkedAndTheRowsItBeginsFollow) {
  const struct {
    const char* typed;
    const char* relation;
    std::vector<std::string> words;
  } cases[] = {
      {"went", "went: go 的过去式", {"go"}},
      {"mice", "mice: mouse 的复数", {"mouse"}},
      {"were", "were: be 的变化形式", {"be"}},
      {"am", "am: be 的变化形式", {"be"}},
      {"was", "was: be 的过去式", {"be", "wash", "wasp", "waste"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Type(QString::fromLatin1(c.typed));
    EXPECT_EQ(Column(kWordColumn), c.words);
    EXPECT_EQ(grid().GetItemFgColour(1, kWordColumn), kAddedWordColour);
    EXPECT_EQ(grid().GetItemText(1, kExplanationColumn).rfind(std::string(c.relation) + "  ", 0),
              0u);
    for (int row = 2; row <= static_cast<int>(c.words.size()); ++row) {
      EXPECT_EQ(grid().GetItemFgColour(row, kWordColumn), CLR_DEFAULT) << row;
      EXPECT_EQ(grid().GetItemText(row, kExplanationColumn).find(c.typed), std::string::npos);
    }
    EXPECT_EQ(view_->selected_row(), 1);
    EXPECT_EQ(Details().rfind(Lead(c.relation), 0), 0u) << Details();
  }
  Click(2);  // wash: its own details, led by nothing
  EXPECT_EQ(Details().find("was: be"), std::string::npos);
  EXPECT_NE(Details().find("<font size=14>wash</font>"), std::string::npos);
}

TEST_F(WordLibSearchTest, AFormThatIsAHeadwordListsItsWordAfterItsOwnRow) {
  Type(QStringLiteral("studied"));
  EXPECT_EQ(Column(kWordColumn), (std::vector<std::string>{"studied", "study"}));
  EXPECT_EQ(grid().GetItemText(1, kExplanationColumn), Explanation("studied"));
  EXPECT_EQ(grid().GetItemFgColour(1, kWordColumn), CLR_DEFAULT);
  EXPECT_EQ(grid().GetItemText(2, kExplanationColumn),
            "studied: study 的过去式、过去分词  " + Explanation("study"));
  EXPECT_EQ(grid().GetItemFgColour(2, kWordColumn), kAddedWordColour);
  EXPECT_EQ(Details().find("studied: study"), std::string::npos) << "the headword comes first";
  Click(2);
  EXPECT_EQ(Details().rfind(Lead("studied: study 的过去式、过去分词"), 0), 0u) << Details();
  Click(1);
  EXPECT_EQ(Details().find("的过去式"), std::string::npos) << "its own row leads with nothing";
}

TEST_F(WordLibSearchTest, NothingFoundShowsSuggestionsUntilSomethingIsFound) {
  const std::string status = Status();
  Type(QStringLiteral("recieve"));
  EXPECT_EQ(Status(), "没有找到，您要找的是不是：");
  EXPECT_EQ(Column(kWordColumn), (std::vector<std::string>{"receive", "relieve", "believe"}));
  EXPECT_EQ(grid().GetItemText(1, kExplanationColumn), Explanation("receive"));
  EXPECT_EQ(grid().GetItemFgColour(1, kWordColumn), kAddedWordColour);
  EXPECT_EQ(view_->selected_row(), 1);
  EXPECT_EQ(Details().find("<font color=blue size=13>"), std::string::npos);
  EXPECT_NE(Details().find("<font size=14>receive</font>"), std::string::npos);

  // Back to "rec": words begin with it, so the page status is back.
  for (int i = 0; i < 4; ++i) QTest::keyClick(&view_->search_box(), Qt::Key_Backspace);
  EXPECT_EQ(Column(kWordColumn), (std::vector<std::string>{"receive", "recommend"}));
  EXPECT_EQ(Status(), status);
  EXPECT_EQ(grid().GetItemFgColour(1, kWordColumn), CLR_DEFAULT);

  // Suggestions again, then another category: its page status.
  Type(QStringLiteral("definately"));
  EXPECT_EQ(Column(kWordColumn).at(0), "definitely");
  EXPECT_EQ(Status(), "没有找到，您要找的是不是：");
  QTest::mouseClick(view_->page_button(IDC_NEXT_PAGE), Qt::LeftButton);
  EXPECT_EQ(Status(),
            status.substr(0, status.rfind("1/")) + "2/" + status.substr(status.rfind("1/") + 2));
}

TEST_F(WordLibSearchTest, CapitalsBlanksAndFullWidthLettersFindTheWordAndNothingSaysSo) {
  const std::string page_status = Status();
  const struct {
    const char* name;
    QString typed;
    std::vector<std::string> words;
    const char* status;  // null: the page status
  } cases[] = {
      {"capitals", QStringLiteral("ABANDON"), {"abandon"}, nullptr},
      {"a blank before", QStringLiteral(" abandon"), {"abandon"}, nullptr},
      {"blanks after", QStringLiteral("abandon  "), {"abandon"}, nullptr},
      {"full-width letters", QStringLiteral(u"ａｂａｎｄｏｎ"), {"abandon"}, nullptr},
      {"full-width capitals and an ideographic space",
       QStringLiteral(u"ＡＢＡＮＤＯＮ　"),
       {"abandon"},
       nullptr},
      {"a form in capitals", QStringLiteral("WAS"), {"be", "wash", "wasp", "waste"}, nullptr},
      {"a full-width form", QStringLiteral(u"ｍｉｃｅ"), {"mouse"}, nullptr},
      {"a misspelling in capitals",
       QStringLiteral("RECIEVE"),
       {"receive", "relieve", "believe"},
       kSuggestionStatus},
      {"punctuation alone", QStringLiteral("!!!"), {}, kNothingFoundStatus},
      {"Chinese that is nowhere", QStringLiteral(u"龘"), {}, kNothingFoundStatus},
      {"blanks alone", QStringLiteral("  "), {}, kNothingFoundStatus},
      {"found again", QStringLiteral("Abandon"), {"abandon"}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Type(c.typed);
    EXPECT_EQ(Column(kWordColumn), c.words);
    EXPECT_EQ(Status(), c.status != nullptr ? std::string(c.status) : page_status);
    if (c.words.empty()) {
      EXPECT_NE(Details().find(kDetailsPlaceholder), std::string::npos) << Details();
    } else {
      EXPECT_NE(Details().find("<font size=14>" + c.words[0] + "</font>"), std::string::npos);
    }
  }
  Type(QStringLiteral("ABANDON"));
  EXPECT_EQ(grid().GetItemFgColour(1, kWordColumn), CLR_DEFAULT) << "a row, not an addition";
}

TEST_F(WordLibSearchTest, AChineseSearchListsTheExplanationSearchsRows) {
  Type(QStringLiteral("放弃"));
  const std::vector<std::string> words = SearchRows("放弃");
  ASSERT_FALSE(words.empty());
  EXPECT_EQ(Column(kWordColumn), words);
  EXPECT_EQ(Status().find("没有找到"), std::string::npos);
}

// The first Chinese text needs the explanation index, which the window's thread built before
// it answered, the keys typed meanwhile waiting (about 100 ms on the real dictionary). It is
// built on a worker now: the keys go on being read, what the box holds when the index comes is
// searched, and a page or category chosen meanwhile stays.
TEST_F(WordLibSearchTest, TheFirstChineseSearchNeverBuildsTheIndexOnTheWindowsThread) {
  const std::string page_status = Status();
  const std::vector<std::string> first_page = Column(kWordColumn);
  const struct {
    const char* name;
    std::function<void()> keys;      // typed into the empty box of a new view
    bool waits;                      // whether the search then waits for the index
    std::vector<std::string> words;  // the grid once the index has come
    std::string status;
    int selected;
  } cases[] = {
      {"a Chinese text", [&] { Press(QStringLiteral("放弃")); }, true, SearchRows("放弃"),
       page_status, 1},
      {"typed on: the longer text is answered",
       [&] {
         Press(QStringLiteral("放"));
         Press(QStringLiteral("弃"));
       },
       true, SearchRows("放弃"), page_status, 1},
      {"a text that is nowhere",
       [&] { Press(QStringLiteral(u"龘")); },
       true,
       {},
       kNothingFoundStatus,
       0},
      {"full-width letters, which the query reads as an explanation search",
       [&] { Press(QStringLiteral(u"ａｂａｎｄｏｎ")); },
       true,
       {"abandon"},
       page_status,
       1},
      {"erased and English typed: answered at once, and the index changes nothing",
       [&] {
         Press(QStringLiteral("放弃"));
         QTest::keyClick(&view_->search_box(), Qt::Key_Backspace);
         QTest::keyClick(&view_->search_box(), Qt::Key_Backspace);
         Press(QStringLiteral("abandon"));
       },
       false,
       {"abandon"},
       page_status,
       1},
      {"the next page chosen meanwhile",
       [&] {
         Press(QStringLiteral("放弃"));
         QTest::mouseClick(view_->page_button(IDC_NEXT_PAGE), Qt::LeftButton);
         QTest::mouseClick(view_->page_button(IDC_PREVIOUS_PAGE), Qt::LeftButton);
       },
       false, first_page, page_status, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NewView();
    c.keys();
    EXPECT_EQ(view_->searching(), c.waits);
    if (c.waits) {
      EXPECT_EQ(grid().GetRowCount(), 1) << "nothing is shown as found before the index comes";
      EXPECT_EQ(Status(), kSearchingStatus);
      EXPECT_NE(Details().find(kDetailsPlaceholder), std::string::npos);
    }
    AwaitIndex();
    EXPECT_FALSE(view_->searching());
    EXPECT_EQ(Column(kWordColumn), c.words);
    EXPECT_EQ(Status(), c.status);
    EXPECT_EQ(view_->selected_row(), c.selected);
  }
}

TEST_F(WordLibSearchTest, AnIndexTheWorkerCannotBuildLeavesTheChineseSearchToTheScan) {
  // The worker opens the dictionary's file anew; the view's own connection still reads the
  // file it opened.
  ASSERT_EQ(std::remove(path_.c_str()), 0);
  NewView();
  Press(QStringLiteral("放弃"));
  EXPECT_TRUE(view_->searching());
  AwaitAnswer();
  EXPECT_EQ(Column(kWordColumn), SearchRows("放弃"));
}

TEST_F(WordLibSearchTest, AViewClosedWhileItsIndexIsBuiltLeavesNothingBehind) {
  Press(QStringLiteral("放弃"));
  delete view_;
  view_ = nullptr;
  // The worker ends on its own; its index is dropped, and nothing comes to the view that went.
  QThreadPool::globalInstance()->waitForDone();
  QApplication::processEvents();
  NewView();
  Type(QStringLiteral("放弃"));
  EXPECT_EQ(Column(kWordColumn), SearchRows("放弃"));
}

TEST(WordLibSearchOld, ADictionaryWithoutTheSearchTablesAddsNothing) {
  test::TempDir dir;
  ASSERT_TRUE(test::WriteRealShapedDictionary(dir.File("d.dll"), false));
  DictConnection db;
  ASSERT_TRUE(OpenDictionary(db, dir.File("d.dll")));
  {
    QWidget parent;
    CWordLibDlg* view = new CWordLibDlg(&parent, {.db = &db, .speak = {}});
    view->setGeometry(0, 0, 708, 544);
    const std::string status = view->status_line().WindowText();
    view->search_box().setFocus();
    for (const char* text : {"went", "recieve"}) {
      view->search_box().SetTextQuietly("");
      QTest::keyClicks(&view->search_box(), QString::fromLatin1(text));
      EXPECT_EQ(view->grid().GetRowCount(), 1) << text;
      EXPECT_EQ(view->status_line().WindowText(), kNothingFoundStatus);
    }
    // Case still folds: the prefix search of the text in lower case.
    view->search_box().SetTextQuietly("");
    QTest::keyClicks(&view->search_box(), QStringLiteral("ABANDON"));
    EXPECT_EQ(view->grid().GetItemText(1, kWordColumn), "abandon");
    EXPECT_EQ(view->status_line().WindowText(), status);
  }
  CloseDictionary(db);
}

}  // namespace
}  // namespace vocabrix
