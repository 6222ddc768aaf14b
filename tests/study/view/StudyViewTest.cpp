// The archive manager and the study view on a small dictionary, with archives the tests create:
// theme lengths, keys that must do nothing, creating, deleting and choosing; pages, the
// hard-words list, marks on disk, hidden columns and the pop-up menu.
#include "study/view/StudyDlg.h"

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include "DictionaryFixture.h"
#include "TestSupport.h"
#include "controls/GridCtrl.h"
#include "controls/IconButton.h"
#include "controls/TextLabel.h"
#include "platform/desktop/PopupMenu.h"
#include "platform/raster/GbkQt.h"
#include "platform/raster/GdiScoped.h"
#include "platform/raster/GdiText.h"
#include "platform/text/Format.h"
#include "platform/text/Gbk.h"
#include "resources/Menus.h"
#include "review/view/CardPage.h"
#include "review/view/ReviewDlg.h"
#include "study/view/ArchiveDlg.h"

namespace vocabrix {
namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kNavy = RGB(0, 0, 128);

// Category 1 holds 450 words "w001".."w450" (every third with a recording, d_voice 1), category
// 2 holds exactly 200 "x001".."x200".
std::vector<DictWord> StudyWords() {
  std::vector<DictWord> words;
  for (int i = 1; i <= 450; ++i) {
    char word[8];
    std::snprintf(word, sizeof word, "w%03d", i);
    words.push_back({i, word, "w", i % 3 == 0 ? 1 : 0, "n.\\n词", 1 | CategoryBit(1)});
  }
  for (int i = 1; i <= 200; ++i) {
    char word[8];
    std::snprintf(word, sizeof word, "x%03d", i);
    words.push_back({1000 + i, word, "x", 0, "v.\\n做", 1 | CategoryBit(2)});
  }
  return words;
}

// The menu the last pop-up showed, and the command the test chooses from it.
struct MenuRecord {
  int shown = 0;
  bool speak_enabled = false, hard_only_enabled = false;
  bool hard_checked = false, learned_checked = false, hard_only_checked = false;
};
MenuRecord g_menu;
unsigned g_choice = 0;
unsigned Choose(const CPopupMenu& menu, QPoint) {
  ++g_menu.shown;
  g_menu.speak_enabled = menu.IsEnabled(ID_STUDY_SPEAK);
  g_menu.hard_only_enabled = menu.IsEnabled(ID_STUDY_HARD_ONLY);
  g_menu.hard_checked = menu.IsChecked(ID_STUDY_MARK_HARD);
  g_menu.learned_checked = menu.IsChecked(ID_STUDY_MARK_LEARNED);
  g_menu.hard_only_checked = menu.IsChecked(ID_STUDY_HARD_ONLY);
  return g_choice;
}

class StudyViewTest : public test::DictionaryTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Write(StudyWords()));
    std::filesystem::create_directory(dir_.File("study"));
    previous_chooser_ = SetMenuChooser(Choose);
    g_menu = {};
    parent_.resize(708, 544);
    view_ = new CStudyDlg(
        &parent_,
        {.db = &db_,
         .study_home = ProgramDirText(),
         .speak = [this](int id) { spoken_.push_back(id); },
         .run_archive_dialog = [this](CArchiveDlg& dialog) { return manager_(dialog); },
         .archive_manager = {},
         // The program's review window, run by the test.
         .review =
             [this](QWidget* parent, const CArchiveStore& store, const StudyArchive& archive) {
               review::CReviewDlg dialog(parent, store, archive,
                                         {.db = &db_, .speak = {}, .clock = {}, .size = {}});
               if (!dialog.Open()) return errno;
               reviewer_(dialog);
               return 0;
             },
         .reopen_archive = {},
         .keep_archive = {}});
    view_->setGeometry(0, 0, 708, 544);
    parent_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent_));
  }
  void TearDown() override {
    SetMenuChooser(previous_chooser_);
    DictionaryTest::TearDown();
  }

  // Creates an archive of `category` with the view's store and opens it in the view through
  // the manager, choosing its row.
  ArchiveEntry Open(int category, ArchiveOrder order = ArchiveOrder::Alphabetical) {
    ArchiveEntry entry;
    EXPECT_TRUE(store().CreateArchive("theme", category, order, entry));
    ChooseInManager(entry.index_path);
    return entry;
  }
  // Opens the archive of `index_path` in the view through the manager, choosing its row.
  void ChooseInManager(const std::string& index_path) {
    manager_ = [index_path](CArchiveDlg& dialog) {
      Select(dialog, index_path);
      dialog.OnChoose();
      return dialog.result();
    };
    view_->OpenArchive(false);
  }
  static void Select(CArchiveDlg& dialog, const std::string& index_path) {
    for (std::size_t i = 0; i < dialog.entries().size(); ++i) {
      if (dialog.entries()[i].index_path == index_path) {
        dialog.archive_list().setCurrentItem(
            dialog.archive_list().topLevelItem(static_cast<int>(i)));
      }
    }
  }
  CArchiveStore& store() { return const_cast<CArchiveStore&>(view_->store()); }
  CGridCtrl& grid() { return view_->grid(); }
  std::vector<std::string> Column(int column) {
    std::vector<std::string> texts;
    for (int r = 1; r < grid().GetRowCount(); ++r) texts.push_back(grid().GetItemText(r, column));
    return texts;
  }
  std::vector<std::string> Pages() {
    std::vector<std::string> pages;
    for (int i = 0; i < view_->page_selector().count(); ++i) {
      pages.push_back(view_->page_selector().itemText(i).toStdString());
    }
    return pages;
  }
  std::string Stats() { return view_->stats_line().WindowText(); }
  // Chooses page `index` in the page selector with the keyboard, as the learner does.
  void ChoosePage(int index) {
    QComboBox& pages = view_->page_selector();
    pages.setFocus();
    pages.setCurrentIndex(index > 0 ? index - 1 : 1);
    QTest::keyClick(&pages, index > 0 ? Qt::Key_Down : Qt::Key_Up);
  }
  // Every grid row shows the record the view's row at its place stands for. The archives of
  // these tests are in dictionary order, so that position p holds the word "w<p>" of id p at
  // byte (p - 1) * 139.
  void ExpectRowsMatchTheGrid() {
    const std::vector<StudyRow>& rows = view_->rows();
    ASSERT_EQ(static_cast<int>(rows.size()), grid().GetRowCount() - 1);
    for (int r = 1; r < grid().GetRowCount(); ++r) {
      SCOPED_TRACE("row " + std::to_string(r));
      const StudyRow& row = rows[static_cast<std::size_t>(r - 1)];
      EXPECT_EQ(grid().GetItemText(r, kPositionColumn), std::to_string(row.word_id));
      EXPECT_EQ(row.offset, (row.word_id - 1) * static_cast<int>(kWordRecordSize));
      EXPECT_EQ(grid().GetItemText(r, kStudyWordColumn), FormatText("w%03d", row.word_id));
      EXPECT_EQ(grid().GetItemText(r, kStudyVoiceColumn), row.voice ? "Y" : "");
      EXPECT_EQ(grid().GetItemText(r, kLearnedColumn), row.learned ? kLearnedText : kUnlearnedText);
      EXPECT_EQ(grid().GetItemFgColour(r, kStudyWordColumn), row.hard ? kRed : kNavy);
    }
  }
  // Right-clicks the cell of `row` and chooses `command` from the menu; returns the word the row
  // shows.
  std::string MenuOn(int row, unsigned command) {
    g_choice = command;
    RightClick(row, kStudyWordColumn);
    g_choice = 0;
    return grid().GetItemText(row, kStudyWordColumn);
  }
  // A click on the cell (row 0: the header); row -1 stands for a click where no cell is (a
  // page of 200 rows leaves no such place in view, so the grid's notice is given as it is).
  void Click(Qt::MouseButton button, int row, int column) {
    if (row < 0) {
      emit grid().gridClicked(-1, -1, button);
      return;
    }
    const QPoint at = grid().CellRect(row, column).center();
    QWidget* target = grid().childAt(at);
    ASSERT_NE(target, nullptr);
    QTest::mouseClick(target, button, {}, target->mapFrom(&grid(), at));
  }
  void RightClick(int row, int column) { Click(Qt::RightButton, row, column); }
  void LeftClick(int row) { Click(Qt::LeftButton, row, kStudyWordColumn); }
  void Command(unsigned command) { EXPECT_TRUE(view_->OnMenuCommand(command)); }
  // The record's byte `mark` in the data file, and the index file's header.
  int MarkOnDisk(const ArchiveEntry& entry, int record, std::size_t mark) {
    StudyArchive archive;
    EXPECT_TRUE(store().OpenArchive(archive, entry.index_path));
    const std::string data = test::ReadFileBytes(CArchiveStore::DataFilePath(archive));
    return static_cast<unsigned char>(data.at(record * kWordRecordSize + mark));
  }
  ArchiveHeader HeaderOnDisk(const ArchiveEntry& entry) {
    const std::string bytes = test::ReadFileBytes(entry.index_path);
    unsigned char raw[kArchiveHeaderSize] = {};
    std::copy_n(bytes.begin(), std::min(bytes.size(), kArchiveHeaderSize), raw);
    ArchiveHeader header;
    DecodeHeader(raw, header);
    return header;
  }

  QWidget parent_;
  CStudyDlg* view_ = nullptr;
  std::vector<int> spoken_;
  std::function<int(CArchiveDlg&)> manager_ = [](CArchiveDlg&) { return 0; };
  std::function<void(review::CReviewDlg&)> reviewer_ = [](review::CReviewDlg&) {};
  MenuChooser previous_chooser_ = nullptr;
};

TEST_F(StudyViewTest, BeforeAnyArchiveTheViewIsEmptyAndOffersNoMenu) {
  EXPECT_EQ(Stats(), "全部:0 难记忆:0 未记忆:0 ");
  EXPECT_EQ(view_->page_selector().count(), 0);
  EXPECT_EQ(grid().GetRowCount(), 1);
  EXPECT_EQ(grid().GetItemText(0, kStudyChineseColumn), "中文解释");
  EXPECT_EQ(view_->window_text(), kStudyWindowText);
  for (StudyButton id : {IDC_SHOW_WORD, IDC_SHOW_PHONETIC, IDC_SHOW_CHINESE}) {
    EXPECT_EQ(view_->button(id)->IsChecked(), 1);
  }
  EXPECT_EQ(grid().geometry(), QRect(1, 26, 706, 517));
  EXPECT_EQ(grid().GetColumnWidth(kStudyChineseColumn), 708 - 468);
  RightClick(-1, -1);
  RightClick(0, 1);
  EXPECT_EQ(g_menu.shown, 0);
}

TEST_F(StudyViewTest, PagesOfTwoHundredWithTheirArchivePositions) {
  const struct {
    const char* name;
    int category;
    std::vector<std::string> pages;
    int last_page_rows;
    const char* last_page_first;
  } cases[] = {{"450 words", 1, {"1", "2", "3"}, 50, "401"},
               {"exactly 200 words: an empty second page", 2, {"1", "2"}, 0, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.category);
    EXPECT_EQ(grid().GetRowCount(), 201);
    EXPECT_EQ(grid().GetItemText(200, kPositionColumn), "200");
    EXPECT_EQ(Pages(), c.pages);
    EXPECT_EQ(view_->page_selector().currentIndex(), 0);
    EXPECT_EQ(view_->window_text(), std::string(kStudyWindowText) + " - theme");

    view_->SelectPage(static_cast<int>(c.pages.size()) - 1);
    EXPECT_EQ(grid().GetRowCount(), c.last_page_rows + 1);
    EXPECT_EQ(grid().GetItemText(1, kPositionColumn), c.last_page_first);
    EXPECT_EQ(view_->page_selector().currentIndex(), static_cast<int>(c.pages.size()) - 1);
  }
  // A row as it is filled from its record.
  Open(1);
  EXPECT_EQ(grid().GetItemText(3, kStudyWordColumn), "w003");
  EXPECT_EQ(grid().GetItemText(3, kStudyVoiceColumn), "Y");
  EXPECT_EQ(grid().GetItemText(3, kStudyChineseColumn), "n. 词");
  EXPECT_EQ(grid().GetItemText(3, kLearnedColumn), kUnlearnedText);
  EXPECT_EQ(grid().GetItemFgColour(3, kLearnedColumn), kRed);
  EXPECT_EQ(grid().GetItemFgColour(3, kStudyWordColumn), kNavy);
  EXPECT_EQ(view_->rows()[2].word_id, 3) << "the word's d_id";
  EXPECT_EQ(view_->rows()[2].offset, 2 * static_cast<int>(kWordRecordSize));
  EXPECT_STREQ(grid().GetItemFont(3, kStudyWordColumn).lfFaceName, "Fixedsys");
  EXPECT_STREQ(grid().GetItemFont(3, kStudyPhoneticColumn).lfFaceName, "Vocabrix Phonetic Plain");
}

TEST_F(StudyViewTest, MarksFromTheMenuReachTheFilesAndTheStatistics) {
  const ArchiveEntry entry = Open(1);
  ASSERT_EQ(Stats(), "全部:450 难记忆:0 未记忆:450 ");

  g_choice = ID_STUDY_MARK_LEARNED;
  RightClick(3, kStudyWordColumn);
  EXPECT_EQ(view_->selected_row(), 3);
  EXPECT_FALSE(g_menu.learned_checked);
  EXPECT_TRUE(g_menu.speak_enabled) << "w003 has a recording";
  EXPECT_FALSE(g_menu.hard_only_enabled) << "no hard words yet";
  EXPECT_EQ(grid().GetItemText(3, kLearnedColumn), kLearnedText);
  EXPECT_EQ(MarkOnDisk(entry, 2, kLearnedByte), 1);
  EXPECT_EQ(HeaderOnDisk(entry).unlearned_count, 449);

  g_choice = ID_STUDY_MARK_HARD;
  RightClick(5, kStudyWordColumn);
  EXPECT_FALSE(g_menu.speak_enabled) << "w005 has none";
  EXPECT_EQ(grid().GetItemFgColour(5, kStudyWordColumn), kRed);
  EXPECT_EQ(MarkOnDisk(entry, 4, kHardByte), 1);
  EXPECT_EQ(HeaderOnDisk(entry).hard_count, 1);
  EXPECT_EQ(Stats(), "全部:450 难记忆:1 未记忆:449 ");

  // The menu reads the row it acts on; a click outside the cells keeps the highlighted row.
  g_choice = ID_STUDY_MARK_LEARNED;
  RightClick(3, kStudyWordColumn);  // unmarks w003
  EXPECT_TRUE(g_menu.learned_checked);
  g_choice = 0;
  RightClick(-1, -1);
  EXPECT_EQ(view_->selected_row(), 3);
  EXPECT_FALSE(g_menu.learned_checked);
  EXPECT_TRUE(g_menu.speak_enabled);
  EXPECT_TRUE(g_menu.hard_only_enabled);
  EXPECT_EQ(MarkOnDisk(entry, 2, kLearnedByte), 0);
  EXPECT_EQ(HeaderOnDisk(entry).unlearned_count, 450);

  g_choice = ID_STUDY_SPEAK;
  RightClick(-1, -1);
  EXPECT_EQ(spoken_, std::vector<int>{3});

  // A right click on the header does nothing, a left click moves the highlight.
  const int shown = g_menu.shown;
  RightClick(0, kStudyWordColumn);
  EXPECT_EQ(g_menu.shown, shown);
  EXPECT_EQ(view_->selected_row(), 3);
  LeftClick(7);
  EXPECT_EQ(view_->selected_row(), 7);
  EXPECT_EQ(grid().GetItemBkColour(7, kStudyChineseTwin), RGB(230, 230, 230));
  EXPECT_EQ(grid().GetItemBkColour(3, kStudyChineseTwin), RGB(255, 255, 255));
}

// A mark that cannot be stored (here the header cannot be rewritten: a full disk) must not show
// as stored: the row, the statistics and both files stay as they were.
TEST_F(StudyViewTest, AMarkThatCannotBeStoredDoesNotShowAsStored) {
  const ArchiveEntry entry = Open(1);
  const std::string index_before = test::ReadFileBytes(entry.index_path);
  view_->HighlightRow(2);
  {
    test::FileSizeLimit full(100);
    Command(ID_STUDY_MARK_LEARNED);
    Command(ID_STUDY_MARK_HARD);
  }
  EXPECT_EQ(grid().GetItemText(2, kLearnedColumn), kUnlearnedText);
  EXPECT_FALSE(view_->rows()[1].learned);
  EXPECT_EQ(grid().GetItemFgColour(2, kStudyWordColumn), kNavy);
  EXPECT_FALSE(view_->rows()[1].hard);
  EXPECT_EQ(Stats(), "全部:450 难记忆:0 未记忆:450 ");
  EXPECT_EQ(test::ReadFileBytes(entry.index_path), index_before);
  EXPECT_EQ(MarkOnDisk(entry, 1, kLearnedByte), 0);
  EXPECT_EQ(MarkOnDisk(entry, 1, kHardByte), 0);
  Command(ID_STUDY_MARK_LEARNED);  // with room again it is stored
  EXPECT_EQ(grid().GetItemText(2, kLearnedColumn), kLearnedText);
  EXPECT_EQ(MarkOnDisk(entry, 1, kLearnedByte), 1);
}

TEST_F(StudyViewTest, TheHardListShowsArchivePositionsAndKeepsAnUnmarkedRow) {
  const ArchiveEntry entry = Open(1);
  view_->SelectPage(1);  // positions 201 to 400
  for (int row : {4, 150}) {
    view_->HighlightRow(row);
    Command(ID_STUDY_MARK_HARD);
  }
  g_choice = ID_STUDY_HARD_ONLY;
  RightClick(4, kStudyWordColumn);
  EXPECT_TRUE(view_->hard_only());
  EXPECT_EQ(Column(kPositionColumn), (std::vector<std::string>{"204", "350"}));
  EXPECT_EQ(view_->page_selector().count(), 0);

  view_->HighlightRow(1);
  Command(ID_STUDY_MARK_HARD);  // unmarked inside the list: the row stays, navy
  EXPECT_EQ(Column(kPositionColumn), (std::vector<std::string>{"204", "350"}));
  EXPECT_EQ(grid().GetItemFgColour(1, kStudyWordColumn), kNavy);
  EXPECT_EQ(Stats(), "全部:450 难记忆:1 未记忆:450 ");
  EXPECT_EQ(MarkOnDisk(entry, 203, kHardByte), 0);

  g_choice = ID_STUDY_HARD_ONLY;
  RightClick(2, kStudyWordColumn);
  EXPECT_TRUE(g_menu.hard_only_checked);
  EXPECT_FALSE(view_->hard_only());
  EXPECT_EQ(grid().GetItemText(1, kPositionColumn), "201") << "back on the page";

  // Opening an archive from the hard list shows its first page and leaves the list.
  Command(ID_STUDY_HARD_ONLY);
  ASSERT_TRUE(view_->hard_only());
  Open(2);
  EXPECT_FALSE(view_->hard_only());
  EXPECT_EQ(grid().GetItemText(1, kStudyWordColumn), "x001");
}

TEST_F(StudyViewTest, AnArchiveThatCannotBeOpenedLeavesTheOpenOneAndItsFilesAlone) {
  const ArchiveEntry open = Open(1);
  view_->HighlightRow(2);
  Command(ID_STUDY_MARK_HARD);
  ArchiveEntry gone;
  ASSERT_TRUE(store().CreateArchive("gone", 2, ArchiveOrder::Alphabetical, gone));
  test::MessageRecorder messages;
  manager_ = [&](CArchiveDlg& dialog) {
    Select(dialog, gone.index_path);
    // Deleted after the manager listed it (by vocabrix-cli, say).
    std::filesystem::remove(gone.index_path);
    dialog.OnChoose();
    return dialog.result();
  };
  QTest::mouseClick(view_->button(IDC_BROWSE_ARCHIVES), Qt::LeftButton);
  ASSERT_EQ(messages.messages().size(), 1u);
  EXPECT_EQ(messages.messages()[0].text, "无法打开学习档案【gone】: 它可能已被删除或已损坏。");
  EXPECT_EQ(view_->archive().index_path, open.index_path);
  EXPECT_EQ(view_->window_text(), std::string(kStudyWindowText) + " - theme");
  EXPECT_EQ(grid().GetItemText(1, kStudyWordColumn), "w001");

  // The next mark is the open archive's, and no index appears where the other one was.
  view_->HighlightRow(3);
  Command(ID_STUDY_MARK_LEARNED);
  EXPECT_FALSE(std::filesystem::exists(gone.index_path));
  const std::vector<ArchiveEntry> listed = store().ListArchives();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].index_path, open.index_path);
  EXPECT_EQ(MarkOnDisk(open, 2, kLearnedByte), 1);
  EXPECT_EQ(HeaderOnDisk(open).unlearned_count, 449);
  EXPECT_EQ(HeaderOnDisk(open).hard_count, 1);
}

TEST_F(StudyViewTest, AnIndexNamedInGbkIsChosenMarkedAndDeletedByItsOwnBytes) {
  const ArchiveEntry first = Open(1);
  const std::string first_index = test::ReadFileBytes(first.index_path);
  ArchiveEntry unpacked;
  ASSERT_TRUE(store().CreateArchive("zip", 2, ArchiveOrder::Alphabetical, unpacked));
  // An archive unpacked from a Windows zip: its name is GBK bytes, not UTF-8.
  const std::string made = unpacked.index_path;
  unpacked.index_path = store().study_dir() + "idx_\xD6\xD0\xCE\xC4";
  std::filesystem::rename(made, unpacked.index_path);

  ChooseInManager(unpacked.index_path);
  EXPECT_EQ(view_->archive().index_path, unpacked.index_path);
  EXPECT_EQ(grid().GetRowCount(), 201);
  EXPECT_EQ(grid().GetItemText(1, kStudyWordColumn), "x001");
  view_->HighlightRow(1);
  Command(ID_STUDY_MARK_HARD);
  EXPECT_EQ(HeaderOnDisk(unpacked).hard_count, 1);
  EXPECT_EQ(MarkOnDisk(unpacked, 0, kHardByte), 1);
  EXPECT_EQ(test::ReadFileBytes(first.index_path), first_index);
  EXPECT_EQ(store().ListArchives().size(), 2u) << "no other index made";

  // The manager shows the name's bytes and deletes the archive by them.
  ArchiveEntry chosen;
  CArchiveDlg dialog(view_, store(), chosen, false);
  Select(dialog, unpacked.index_path);
  ASSERT_NE(dialog.archive_list().currentItem(), nullptr);
  EXPECT_EQ(dialog.archive_list().currentItem()->text(kArchivePathColumn),
            QStringLiteral("idx_\\xD6\\xD0\\xCE\\xC4"));
  test::MessageRecorder yes(IDYES);
  dialog.OnDelete();
  EXPECT_FALSE(std::filesystem::exists(unpacked.index_path));
  EXPECT_EQ(store().ListArchives().size(), 1u);
}

TEST_F(StudyViewTest, ARefillForgetsTheHighlightAndChoosingAPageLeavesTheHardList) {
  const ArchiveEntry entry = Open(1);
  QComboBox& pages = view_->page_selector();
  pages.setFocus();
  QTest::keyClick(&pages, Qt::Key_Down);  // the learner's choice: page 2
  ASSERT_EQ(grid().GetItemText(1, kPositionColumn), "201");
  for (int row : {4, 10}) {
    view_->HighlightRow(row);
    Command(ID_STUDY_MARK_HARD);
  }
  view_->HighlightRow(1);
  Command(ID_STUDY_HARD_ONLY);
  ASSERT_EQ(Column(kPositionColumn), (std::vector<std::string>{"204", "210"}));
  EXPECT_EQ(view_->selected_row(), 0) << "the list forgot the page's highlighted row";

  // A right click below the rows: nothing is highlighted, so there is no menu and no mark.
  g_choice = ID_STUDY_MARK_LEARNED;
  const QPoint below = grid().CellRect(2, kStudyWordColumn).center() + QPoint(0, 100);
  QTest::mouseClick(grid().childAt(below), Qt::RightButton, {},
                    grid().childAt(below)->mapFrom(&grid(), below));
  EXPECT_EQ(g_menu.shown, 0);
  EXPECT_EQ(MarkOnDisk(entry, 203, kLearnedByte), 0);

  // A mark in the list refills the page selector; a page chosen there leaves the list.
  view_->HighlightRow(1);
  Command(ID_STUDY_MARK_LEARNED);
  ASSERT_EQ(Pages(), (std::vector<std::string>{"1", "2", "3"}));
  pages.setCurrentIndex(0);
  QTest::keyClick(&pages, Qt::Key_Down);
  EXPECT_FALSE(view_->hard_only());
  EXPECT_EQ(grid().GetItemText(1, kPositionColumn), "201");
  g_choice = 0;
  QTest::mouseClick(grid().childAt(grid().CellRect(1, kStudyWordColumn).center()), Qt::RightButton);
  EXPECT_FALSE(g_menu.hard_only_checked) << "the menu no longer ticks the hard list";
  g_choice = ID_STUDY_HARD_ONLY;
  Command(ID_STUDY_HARD_ONLY);
  EXPECT_TRUE(view_->hard_only());
  EXPECT_EQ(Column(kPositionColumn), (std::vector<std::string>{"204", "210"}));
}

// The view keeps what its rows stand for beside the grid; every refill replaces both, so that a
// click on a row's cell acts on the record the row shows.
TEST_F(StudyViewTest, TheRowsStayInStepWithTheGridThroughMarksPagesAndTheHardList) {
  const ArchiveEntry entry = Open(1);
  ExpectRowsMatchTheGrid();
  EXPECT_EQ(MenuOn(6, ID_STUDY_MARK_HARD), "w006");
  EXPECT_EQ(MenuOn(9, ID_STUDY_MARK_LEARNED), "w009");
  ExpectRowsMatchTheGrid();

  ChoosePage(1);  // positions 201 to 400
  ASSERT_EQ(grid().GetItemText(1, kPositionColumn), "201");
  ExpectRowsMatchTheGrid();
  EXPECT_EQ(MenuOn(6, 0), "w206");
  EXPECT_FALSE(g_menu.hard_checked) << "w206's states, not those of w006 before the refill";
  EXPECT_FALSE(g_menu.speak_enabled);
  EXPECT_EQ(MenuOn(6, ID_STUDY_MARK_HARD), "w206");
  EXPECT_EQ(MarkOnDisk(entry, 205, kHardByte), 1);

  EXPECT_EQ(MenuOn(1, ID_STUDY_HARD_ONLY), "w006") << "the list replaced the page";
  ASSERT_EQ(Column(kStudyWordColumn), (std::vector<std::string>{"w006", "w206"}));
  ExpectRowsMatchTheGrid();
  EXPECT_EQ(MenuOn(1, ID_STUDY_SPEAK), "w006");
  EXPECT_TRUE(g_menu.hard_checked);
  EXPECT_TRUE(g_menu.speak_enabled);
  EXPECT_EQ(spoken_, std::vector<int>{6});
  EXPECT_EQ(MenuOn(2, ID_STUDY_MARK_LEARNED), "w206");
  EXPECT_EQ(MarkOnDisk(entry, 205, kLearnedByte), 1);
  EXPECT_EQ(MarkOnDisk(entry, 5, kLearnedByte), 0);
  ExpectRowsMatchTheGrid();

  MenuOn(2, ID_STUDY_HARD_ONLY);  // back on the page the list was opened from
  ASSERT_EQ(grid().GetItemText(1, kPositionColumn), "201");
  ExpectRowsMatchTheGrid();
  MenuOn(6, 0);
  EXPECT_TRUE(g_menu.hard_checked);
  EXPECT_TRUE(g_menu.learned_checked);
  ChoosePage(0);
  ExpectRowsMatchTheGrid();
  MenuOn(9, 0);
  EXPECT_TRUE(g_menu.learned_checked);
  EXPECT_FALSE(g_menu.hard_checked);
  EXPECT_TRUE(g_menu.speak_enabled);

  // A page whose records cannot be read shows no rows, and a click where they were finds none.
  std::filesystem::remove(CArchiveStore::DataFilePath(view_->archive()));
  ChoosePage(2);
  EXPECT_EQ(grid().GetRowCount(), 1);
  EXPECT_TRUE(view_->rows().empty());
  const int shown = g_menu.shown;
  const QPoint first_row(grid().CellRect(0, kStudyWordColumn).center() + QPoint(0, 25));
  QTest::mouseClick(grid().childAt(first_row), Qt::RightButton, {},
                    grid().childAt(first_row)->mapFrom(&grid(), first_row));
  EXPECT_EQ(g_menu.shown, shown);
}

TEST_F(StudyViewTest, CountsBeyondTheHardListsRowsAreTheStoresAndFitTheStatistics) {
  // The largest archive, every word but one marked hard: more than the list's 20,000 rows.
  constexpr int kWords = 65535;
  std::string data(static_cast<std::size_t>(kWords) * kWordRecordSize, '\0');
  for (int i = 0; i < kWords; ++i) {
    WordRecord record;
    record.offset = i * static_cast<int>(kWordRecordSize);
    record.word_id = i + 1;
    std::snprintf(record.word, sizeof record.word, "h%05d", i + 1);
    record.hard = i < kWords - 1 ? 1 : 0;
    EncodeRecord(record, reinterpret_cast<unsigned char*>(data.data()) + record.offset);
  }
  ArchiveHeader header;
  header.total_words = kWords;
  header.unlearned_count = kWords;
  header.hard_count = kWords - 1;
  CopyToField(header.name, "big");
  CopyToField(header.data_file, "dat_big");
  unsigned char bytes[kArchiveHeaderSize];
  EncodeHeader(header, bytes);
  const ArchiveEntry entry{store().study_dir() + "idx_big", "big", 1, ""};
  test::WriteFileBytes(store().study_dir() + "dat_big", data);
  test::WriteFileBytes(entry.index_path,
                       std::string(reinterpret_cast<const char*>(bytes), sizeof bytes));

  ChooseInManager(entry.index_path);
  EXPECT_EQ(Stats(), "全部:65535 难记忆:65534 未记忆:65535 ");
  Command(ID_STUDY_HARD_ONLY);
  ASSERT_EQ(grid().GetRowCount(), kMaxHardWords + 1);
  view_->HighlightRow(1);
  Command(ID_STUDY_MARK_HARD);
  EXPECT_EQ(Stats(), "全部:65535 难记忆:65533 未记忆:65535 ");
  EXPECT_EQ(HeaderOnDisk(entry).hard_count, 65533);

  // Five digits in every count fit the statistics line.
  const CTextLabel& stats = view_->stats_line();
  GdiOwner<HDC> dc(CreateCompatibleDC(nullptr));
  Selection<HFONT> font(dc, stats.Font());
  SIZE extent{};
  ASSERT_TRUE(GetTextExtentPoint32(dc, Stats().data(), static_cast<int>(Stats().size()), &extent));
  EXPECT_LE(extent.cx, stats.width()) << Stats();
}

TEST_F(StudyViewTest, TheReviewButtonReviewsTheOpenArchiveAndTheViewShowsItsMarksAfterwards) {
  test::MessageRecorder messages;
  int reviews = 0;
  reviewer_ = [&](review::CReviewDlg&) { ++reviews; };
  QTest::mouseClick(view_->button(IDC_REVIEW), Qt::LeftButton);
  ASSERT_EQ(messages.messages().size(), 1u);  // no archive open: nothing to review
  EXPECT_EQ(messages.messages()[0].text, kReviewNoArchiveText);
  EXPECT_EQ(reviews, 0);

  const ArchiveEntry entry = Open(1);
  ChoosePage(1);  // the grid is on page 2; the review starts from the archive's first word
  reviewer_ = [&](review::CReviewDlg& dialog) {
    ++reviews;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.current().position, 1);
    // w001 Again: the hard mark. w002 Easy: no mark yet (it was new, not in review).
    for (Qt::Key rating : {Qt::Key_1, Qt::Key_4}) {
      QTest::keyClick(&dialog.card_page(), Qt::Key_Space);
      QTest::keyClick(&dialog.card_page(), rating);
    }
    QTest::keyClick(&dialog.card_page(), Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
  };
  QTest::mouseClick(view_->button(IDC_REVIEW), Qt::LeftButton);
  EXPECT_EQ(reviews, 1);
  EXPECT_EQ(Stats(), "全部:450 难记忆:1 未记忆:450 ");
  EXPECT_EQ(view_->current_page(), 1);  // the page it showed, refilled
  ChoosePage(0);
  EXPECT_EQ(grid().GetItemFgColour(1, kStudyWordColumn), kRed);
  EXPECT_EQ(MarkOnDisk(entry, 0, kHardByte), 1);
  ExpectRowsMatchTheGrid();

  // A review log that cannot be read is named, and no review opens.
  std::filesystem::remove(CArchiveStore::ReviewLogPath(entry.index_path));
  std::filesystem::create_directory(CArchiveStore::ReviewLogPath(entry.index_path));
  QTest::mouseClick(view_->button(IDC_REVIEW), Qt::LeftButton);
  EXPECT_EQ(reviews, 1);
  ASSERT_EQ(messages.messages().size(), 2u);
  EXPECT_EQ(messages.messages()[1].text,
            "无法读取这个学习档案的复习记录。该名称不是普通文件（而是文件夹、链接、设备或管道）。");
}

TEST_F(StudyViewTest, HiddenColumnsSwapWithTheirTwinsAndStayHiddenAcrossALayout) {
  Open(1);
  const struct {
    StudyButton button;
    int column, twin, width;
  } columns[] = {{IDC_SHOW_WORD, kStudyWordColumn, kStudyWordTwin, 200},
                 {IDC_SHOW_PHONETIC, kStudyPhoneticColumn, kStudyPhoneticTwin, 100},
                 {IDC_SHOW_CHINESE, kStudyChineseColumn, kStudyChineseTwin, 708 - 468}};
  for (const auto& c : columns) {
    SCOPED_TRACE(c.button);
    QTest::mouseClick(view_->button(c.button), Qt::LeftButton);
    EXPECT_FALSE(view_->column_shown(c.button));
    EXPECT_EQ(view_->button(c.button)->IsChecked(), 0);
    EXPECT_EQ(grid().GetColumnWidth(c.column), 0);
    EXPECT_EQ(grid().GetColumnWidth(c.twin), c.width);
    EXPECT_EQ(grid().GetItemText(0, c.twin), grid().GetItemText(0, c.column));
  }
  view_->resize(800, 544);  // a later layout keeps them hidden
  EXPECT_EQ(grid().GetColumnWidth(kStudyWordColumn), 0);
  EXPECT_EQ(grid().GetColumnWidth(kStudyChineseTwin), 800 - 468);
  QTest::mouseClick(view_->button(IDC_SHOW_WORD), Qt::LeftButton);
  EXPECT_EQ(grid().GetColumnWidth(kStudyWordColumn), 200);
  EXPECT_EQ(grid().GetColumnWidth(kStudyWordTwin), 0);
}

// The grid from the keyboard: the view's keys go to the grid; Up and Down move the highlight
// (scrolled into sight), Enter or Ctrl+P speak the highlighted word as the menu's 朗读 does.
TEST_F(StudyViewTest, TheKeysMoveTheHighlightAndSpeakItsWord) {
  Open(1);
  parent_.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&parent_));
  view_->setFocus();
  ASSERT_TRUE(grid().hasFocus());
  QTest::keyClick(&grid(), Qt::Key_Return);
  EXPECT_TRUE(spoken_.empty()) << "nothing is highlighted yet";
  QTest::keyClick(&grid(), Qt::Key_Up);
  EXPECT_EQ(view_->selected_row(), 1);
  for (int i = 0; i < 29; ++i) QTest::keyClick(&grid(), Qt::Key_Down);
  EXPECT_EQ(view_->selected_row(), 30);
  EXPECT_TRUE(grid().viewport()->geometry().contains(grid().CellRect(30, kStudyWordColumn)))
      << "row 30 is out of sight";
  QTest::keyClick(&grid(), Qt::Key_Up);
  EXPECT_EQ(view_->selected_row(), 29);
  QTest::keyClick(&grid(), Qt::Key_Return);
  QTest::keyClick(&grid(), Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(spoken_, (std::vector<int>{29, 29}));
}

class ArchiveDlgTest : public StudyViewTest {
 protected:
  ArchiveEntry chosen_;
};

TEST_F(ArchiveDlgTest, ThemeLengthsAreCountedInGbkBytes) {
  const struct {
    const char* name;
    QString theme;
    const char* refusal;  // nullptr: accepted
  } cases[] = {{"one ASCII byte", QStringLiteral("a"), kThemeLengthText},
               {"one Chinese character", QStringLiteral(u"词"), nullptr},
               {"254 bytes", QString(254, QLatin1Char('t')), nullptr},
               {"255 bytes", QString(255, QLatin1Char('t')), kThemeLengthText},
               {"127 Chinese characters", QString(127, QChar(u'词')), nullptr},
               // Stored as "ab" it would pass the length check: a theme saved other than typed.
               {"an emoji GBK cannot hold", QStringLiteral(u"ab\U0001F600"), kThemeCharactersText},
               {"a character outside GBK", QStringLiteral(u"\u0E01\u0E02"), kThemeCharactersText}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::MessageRecorder messages;
    CArchiveDlg dialog(view_, store(), chosen_, true);
    dialog.show();
    dialog.theme_box().setText(c.theme);
    dialog.category_box().setCurrentIndex(1);  // category 2
    const int rows = dialog.archive_list().topLevelItemCount();
    dialog.OnAdd();
    EXPECT_EQ(dialog.archive_list().topLevelItemCount(), rows + (c.refusal ? 0 : 1));
    if (c.refusal == nullptr) {
      EXPECT_TRUE(messages.messages().empty());
    } else {
      ASSERT_EQ(messages.messages().size(), 1u);
      EXPECT_EQ(messages.messages()[0].text, c.refusal);
      EXPECT_EQ(messages.messages()[0].caption, GbkToQString(kErrorCaption));
    }
  }
}

TEST_F(ArchiveDlgTest, ACreationAppendsItsRowAndHidesThePanel) {
  CArchiveDlg dialog(view_, store(), chosen_, true);
  dialog.show();
  const int expanded_height = dialog.height();
  dialog.theme_box().setText(QStringLiteral(u"四级"));
  dialog.category_box().setCurrentIndex(1);
  dialog.order_button(ArchiveOrder::Shuffled).setChecked(true);
  EXPECT_EQ(dialog.archive_list().topLevelItemCount(), 0);
  EXPECT_TRUE(store().ListArchives().empty());

  QTest::mouseClick(&dialog.button(IDC_ADD_ARCHIVE), Qt::LeftButton);
  ASSERT_EQ(dialog.archive_list().topLevelItemCount(), 1);
  const QTreeWidgetItem* row = dialog.archive_list().topLevelItem(0);
  EXPECT_EQ(QStringToGbk(row->text(1)), "四级");
  EXPECT_EQ(QStringToGbk(row->text(2)), "大学英语四级");
  EXPECT_FALSE(row->isSelected()) << "the new archive is not chosen";
  EXPECT_EQ(dialog.height(), expanded_height - kCreationPanelHeight);
  EXPECT_FALSE(dialog.expanded());
  EXPECT_EQ(dialog.button(IDC_ADD_ARCHIVE).text(), GbkToQString(kAddText));
  const std::vector<ArchiveEntry> listed = store().ListArchives();
  ASSERT_EQ(listed.size(), 1u);
  ASSERT_EQ(dialog.entries().size(), 1u);
  EXPECT_EQ(dialog.entries()[0].index_path, listed[0].index_path);
  EXPECT_EQ(row->text(kArchivePathColumn).toStdString(),
            listed[0].index_path.substr(listed[0].index_path.rfind('/') + 1));
  StudyArchive archive;
  ASSERT_TRUE(store().OpenArchive(archive, listed[0].index_path));
  EXPECT_EQ(archive.header.order, 1);
  EXPECT_EQ(archive.header.total_words, 200);

  QTest::mouseClick(&dialog.button(IDC_NEW_ARCHIVE), Qt::LeftButton);
  EXPECT_EQ(dialog.height(), expanded_height);
}

TEST_F(ArchiveDlgTest, DeletingAsksFirstAndChoosingHandsThePathToTheView) {
  ArchiveEntry kept, doomed;
  ASSERT_TRUE(store().CreateArchive("kept", 2, ArchiveOrder::Alphabetical, kept));
  ASSERT_TRUE(store().CreateArchive("doomed", 1, ArchiveOrder::Alphabetical, doomed));
  CArchiveDlg dialog(view_, store(), chosen_, false);
  dialog.show();
  ASSERT_EQ(dialog.archive_list().topLevelItemCount(), 2);

  {
    test::MessageRecorder yes(IDYES);
    dialog.OnDelete();  // nothing selected: asked all the same, then nothing happens
    ASSERT_EQ(yes.messages().size(), 1u);
    EXPECT_EQ(yes.messages()[0].text, kDeleteQuestionText);
    EXPECT_EQ(store().ListArchives().size(), 2u);
  }
  QTreeWidget& list = dialog.archive_list();
  Select(dialog, doomed.index_path);
  {
    test::MessageRecorder no(IDNO);
    dialog.OnDelete();
    EXPECT_EQ(store().ListArchives().size(), 2u);
  }
  {
    test::MessageRecorder yes(IDYES);
    dialog.OnDelete();
    EXPECT_EQ(store().ListArchives().size(), 1u);
    EXPECT_EQ(list.topLevelItemCount(), 1);
    EXPECT_FALSE(std::filesystem::exists(doomed.index_path));
  }
  dialog.OnChoose();  // nothing selected after the refill
  EXPECT_TRUE(dialog.isVisible());
  Select(dialog, kept.index_path);
  dialog.OnChoose();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(chosen_.index_path, kept.index_path);
  EXPECT_EQ(chosen_.name, "kept");
}

// The manager from the keyboard: Escape closes it as 关闭 does; Enter chooses the selected
// archive as 选定档案 does, adds the archive typed in the theme box, presses a focused button.
TEST_F(ArchiveDlgTest, EnterChoosesAddsOrPressesAndEscapeCloses) {
  ArchiveEntry listed;
  ASSERT_TRUE(store().CreateArchive("listed", 2, ArchiveOrder::Alphabetical, listed));
  enum class Focus { kList, kThemeBox, kDeleteButton, kCloseButton };
  const struct {
    const char* name;
    bool selected;  // the archive's row selected first
    Focus focus;
    Qt::Key key;
    int result;  // -1: the dialog stays open
    int rows;    // the list's rows afterwards
    bool asked;  // a question was asked (the delete button's)
  } cases[] = {
      {"Escape on the list closes", true, Focus::kList, Qt::Key_Escape, QDialog::Rejected, 1,
       false},
      {"Escape in the theme box closes", false, Focus::kThemeBox, Qt::Key_Escape, QDialog::Rejected,
       1, false},
      {"Enter on the list chooses the selected archive", true, Focus::kList, Qt::Key_Return,
       QDialog::Accepted, 1, false},
      {"Enter on the keypad too", true, Focus::kList, Qt::Key_Enter, QDialog::Accepted, 1, false},
      {"Enter with nothing selected chooses nothing", false, Focus::kList, Qt::Key_Return, -1, 1,
       false},
      {"Enter in the theme box adds the archive, chooses none", true, Focus::kThemeBox,
       Qt::Key_Return, -1, 2, false},
      {"Enter on 删除档案 asks, as its click", true, Focus::kDeleteButton, Qt::Key_Return, -1, 1,
       true},
      {"Enter on 关闭 closes", true, Focus::kCloseButton, Qt::Key_Return, QDialog::Rejected, 1,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const ArchiveEntry& entry : store().ListArchives()) {
      if (entry.index_path != listed.index_path) store().DeleteArchive(entry.index_path);
    }
    chosen_ = {};
    test::MessageRecorder messages(IDNO);
    CArchiveDlg dialog(view_, store(), chosen_, true);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    if (c.selected) Select(dialog, listed.index_path);
    dialog.theme_box().setText(QStringLiteral(u"六级"));
    QWidget* focus = c.focus == Focus::kList           ? &dialog.archive_list()
                     : c.focus == Focus::kThemeBox     ? static_cast<QWidget*>(&dialog.theme_box())
                     : c.focus == Focus::kDeleteButton ? &dialog.button(IDC_DELETE_ARCHIVE)
                                                       : &dialog.button(IDC_CLOSE_ARCHIVES);
    focus->setFocus();
    QTest::keyClick(focus, c.key, c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    if (c.result < 0) {
      EXPECT_TRUE(dialog.isVisible());
    } else {
      EXPECT_FALSE(dialog.isVisible());
      EXPECT_EQ(dialog.result(), c.result);
    }
    const bool chose = c.result == QDialog::Accepted;
    EXPECT_EQ(chosen_.index_path, chose ? listed.index_path : std::string());
    EXPECT_EQ(dialog.archive_list().topLevelItemCount(), c.rows);
    EXPECT_EQ(messages.messages().size(), c.asked ? 1u : 0u);
  }
}

}  // namespace
}  // namespace vocabrix
