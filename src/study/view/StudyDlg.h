// CStudyDlg: the study view, the main window's "记单词" page. It shows one study archive 200
// words a page in a grid (position, word, recording mark, transcription, learned state,
// explanation), hides the word, transcription or explanation columns for self-testing, marks
// words learned or hard from a pop-up menu, speaks them, lists only the hard words, and shows
// the archive's counts with a page selector beside them; the "复习" button beside the counts
// opens the review of the archive, and the counts and the grid show the marks the reviews set
// when it ends.
//
// Contract. The dictionary (for creating archives), the archives' home (whose study/ folder holds
// them: app/StudyHome.h), the way a word is spoken, the way the archive manager runs and what it
// exports with, and the review window (the shell gives the program's: review/view/ReviewDlg.h)
// come in through Options. The view keeps no file open: every mark is written through the archive
// store at once, so nothing is saved when it closes; a row shows a mark only once it is stored. It
// listens to its controls' Qt signals: the grid's clicks (left highlights, right shows the
// pop-up menu, whose chosen command goes to OnMenuCommand), the buttons and the page selector. An
// archive chosen in the manager that cannot be opened is named in a message and leaves the view as
// it was; files that become unreadable later show as an unchanged or empty grid. What each row
// stands for (its record's position, word id, recording and marks) is kept in rows(), beside the
// grid, whose cells hold only what is drawn; every refill replaces both and forgets the
// highlighted row, and choosing a page leaves the hard-words list. The grid is the view's focus
// proxy: shown, the view takes the keys there (Up, Down, Enter or Ctrl+P to speak).
// User-interface thread only.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QButtonGroup>
#include <QWidget>

#include "app/Database.h"
#include "study/ArchiveStore.h"
#include "study/view/ArchiveDlg.h"
#include "wordgrid/WordGridPresenter.h"

class QComboBox;

namespace vocabrix {

class CIconButton;
class CTextLabel;

// The grid's control id, and the buttons by theirs: two that open the archive manager and three
// check boxes that show or hide a column.
inline constexpr unsigned IDC_STUDY_GRID = 1020;
enum StudyButton : int {
  IDC_NEW_STUDY_ARCHIVE = 1021,
  IDC_BROWSE_ARCHIVES = 1022,
  IDC_SHOW_CHINESE = 1028,
  IDC_SHOW_WORD = 1041,
  IDC_SHOW_PHONETIC = 1059,
  IDC_REVIEW = 1061,
};

// The grid's columns: each hideable column has an empty twin that takes its width while it is
// hidden, so that the layout never changes.
enum StudyColumn {
  kPositionColumn = 0,
  kStudyWordColumn,
  kStudyWordTwin,
  kStudyVoiceColumn,
  kStudyPhoneticColumn,
  kStudyPhoneticTwin,
  kLearnedColumn,
  kStudyChineseColumn,
  kStudyChineseTwin,
  kStudyColumnCount
};

inline constexpr char kStudyWindowText[] = "Vocabrix背单词";
inline constexpr char kLearnedText[] = "已学习";
inline constexpr char kUnlearnedText[] = "未学习";
// The message when the archive chosen in the manager cannot be opened (%s: its theme).
inline constexpr char kOpenFailedText[] = "无法打开学习档案【%s】: 它可能已被删除或已损坏。";
inline constexpr char kOpenFailedCaption[] = "错误提示";
// The "复习" button's messages: no archive open, and a review log that cannot be read (the cause
// follows it: "...复习记录。没有读取该文件的权限。").
inline constexpr char kReviewNoArchiveText[] = "请先新建或打开一个学习档案, 再复习。";
inline constexpr char kReviewOpenFailedText[] = "无法读取这个学习档案的复习记录。";

// What a row of the grid stands for: its record in the archive's data file.
struct StudyRow {
  int offset = 0;  // the record's byte position in the data file
  int word_id = 0;
  bool voice = false;
  bool learned = false;
  bool hard = false;
};

class CStudyDlg : public QWidget {
 public:
  struct Options {
    const DictConnection* db = nullptr;  // null: a closed one (archives cannot be created)
    std::string study_home;              // ends with '/'; its study/ holds the archives
    std::function<void(int word_id)> speak;
    // Runs the archive manager modally and returns its result; empty: QDialog::exec().
    std::function<int(CArchiveDlg& dialog)> run_archive_dialog;
    // Given to every archive manager the view opens (its export).
    CArchiveDlg::Options archive_manager;
    // Reviews `archive`, which `store` has opened, in a modal window over `parent` and returns
    // 0 once the review has ended, or, with nothing shown, the errno why the archive's review log
    // cannot be read. Empty: the "复习" button does nothing.
    std::function<int(QWidget* parent, const CArchiveStore& store, const StudyArchive& archive)>
        review;
    // The archive opened at start when it still opens (its index path; empty: none), and told
    // the index path of every archive the learner opens.
    std::string reopen_archive;
    std::function<void(const std::string& index_path)> keep_archive;
  };

  CStudyDlg(QWidget* parent, Options options);
  ~CStudyDlg() override;
  CStudyDlg(const CStudyDlg&) = delete;
  CStudyDlg& operator=(const CStudyDlg&) = delete;

  void SetupStudyControls();
  void LayoutStudyGrid();
  void LoadArchivePage();
  void ShowHardWords();
  void RefreshStudyStats();
  // The commands.
  void OpenArchive(bool expanded);
  void ToggleColumn(StudyButton button_id);
  void HighlightRow(int row);
  // The grid's keys: Up and Down move the highlighted row, Enter or Ctrl+P speak its word.
  void OnGridKey(GridKey key);
  void ShowPopupMenu(int row);
  // One command of the pop-up menu (ID_STUDY_*); false for a command the view does not have.
  bool OnMenuCommand(unsigned command);
  void SpeakSelected();
  void ToggleLearned();
  void ToggleHard();
  void ToggleHardOnly();
  void SelectPage(int index);
  // Reviews the open archive; the counts and the grid follow when the review ends.
  void Review();
  // Opens the archive at `index_path` (theme `theme`, GBK, for the message when it cannot be
  // opened) as the manager's choice does, then reviews it.
  void ReviewArchive(const std::string& index_path, const std::string& theme);

  const StudyArchive& archive() const { return archive_; }
  int selected_row() const { return words_->highlighted_row(); }
  // What the grid's rows stand for, grid row r at index r - 1.
  const std::vector<StudyRow>& rows() const { return rows_; }
  int current_page() const { return current_page_; }
  int page_total() const { return page_total_; }
  bool hard_only() const { return hard_only_; }
  bool column_shown(StudyButton button_id) const;
  const std::string& window_text() const { return window_text_; }
  CGridCtrl& grid() const { return words_->grid(); }
  CTextLabel& stats_line() const { return *stats_; }
  QComboBox& page_selector() const { return *page_selector_; }
  CIconButton* button(StudyButton id) const;
  const CArchiveStore& store() const { return store_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Shows the archive at `index_path` from its first page; false after a message naming
  // `theme` when it cannot be opened, the view as it was.
  bool ShowArchive(const std::string& index_path, const std::string& theme);
  // Shows `opened` from its first page in place of the open archive.
  void ShowArchive(const StudyArchive& opened);
  // The row the highlight is on; null when it is on none of the rows.
  StudyRow* SelectedRow();
  // Replaces the rows with the records `read` delivers to its sink, at most `capacity` of them;
  // returns what `read` returns.
  bool ShowRecords(int capacity, const std::function<bool(const RecordSink&)>& read);
  void AddRow(const WordRecord& record, int position);
  void ShowLearned(int row, bool learned);
  int ChineseWidth() const;
  // The widths of the nine columns for the current show flags (all shown at first).
  void SetColumnWidths();
  void SetWindowText(const std::string& gbk);

  Options options_;
  CArchiveStore store_;
  StudyArchive archive_;
  std::vector<StudyRow> rows_;
  int current_page_ = 0;
  int page_total_ = 0;
  std::array<bool, 3> shown_{true, true, true};  // word, transcription, explanation
  bool hard_only_ = false;
  std::string window_text_;
  std::unique_ptr<WordGridPresenter> words_;  // and the grid, a child like the controls below
  QButtonGroup buttons_;                      // by StudyButton id
  // Children, owned by Qt's parent chain.
  CTextLabel* stats_ = nullptr;
  QComboBox* page_selector_ = nullptr;
};

}  // namespace vocabrix
