// CStudyDlg: the study view, the main window's "记单词" page. It shows one study archive 200
// words a page in a grid (position, word, recording mark, transcription, learned state,
// explanation), hides the word, transcription or explanation columns for self-testing, marks
// words learned or hard from a pop-up menu, speaks them, lists only the hard words, and shows
// the archive's counts with a page selector beside them.
//
// Contract. The dictionary (for creating archives), the archives' home (whose study/ folder holds
// them: app/StudyHome.h), the way a word is spoken and the way the archive manager runs come in
// through Options. The view keeps no file open: every mark is written through the archive store
// at once, so nothing is saved when it closes; a row shows a mark only once it is stored. It
// listens to its controls' Qt signals: the grid's clicks (left highlights, right shows the
// pop-up menu, whose chosen command goes to OnMenuCommand), the buttons and the page selector. An
// archive chosen in the manager that cannot be opened is named in a message and leaves the view as
// it was; files that become unreadable later show as an unchanged or empty grid. Every refill of
// the grid forgets the highlighted row, and choosing a page leaves the hard-words list.
// User-interface thread only.
#pragma once

#include <functional>
#include <string>

#include <QWidget>

#include "app/Database.h"
#include "platform/raster/GdiTypes.h"
#include "study/ArchiveStore.h"

class QComboBox;

namespace vocabrix {

class CArchiveDlg;
class CGridCtrl;
class CIconButton;
class CTextLabel;

// Control ids of the view.
inline constexpr int IDC_STUDY_GRID = 1020;
inline constexpr unsigned IDC_NEW_STUDY_ARCHIVE = 1021;
inline constexpr unsigned IDC_BROWSE_ARCHIVES = 1022;
inline constexpr unsigned IDC_SHOW_WORD = 1041;
inline constexpr unsigned IDC_SHOW_PHONETIC = 1059;
inline constexpr unsigned IDC_SHOW_CHINESE = 1028;
inline constexpr int IDC_STUDY_STATS = 1043;
inline constexpr int IDC_PAGE_SELECTOR = 1042;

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

class CStudyDlg : public QWidget {
 public:
  struct Options {
    const DictConnection* db = nullptr;  // null: a closed one (archives cannot be created)
    std::string study_home;              // ends with '/'; its study/ holds the archives
    std::function<void(int word_id)> speak;
    // Runs the archive manager modally and returns its result; empty: QDialog::exec().
    std::function<int(CArchiveDlg& dialog)> run_archive_dialog;
  };

  CStudyDlg(QWidget* parent, Options options);
  ~CStudyDlg() override;
  CStudyDlg(const CStudyDlg&) = delete;
  CStudyDlg& operator=(const CStudyDlg&) = delete;

  void SetupStudyControls();
  void LayoutStudyGrid();
  void LoadArchivePage();
  void FillWordRow(int row, const WordRecord& record, int position);
  void ShowHardWords();
  void RefreshStudyStats();
  // The commands.
  void OpenArchive(bool expanded);
  void ToggleColumn(unsigned button_id);
  void HighlightRow(int row);
  void ShowPopupMenu(int row);
  // One command of the pop-up menu (ID_STUDY_*); false for a command the view does not have.
  bool OnMenuCommand(unsigned command);
  void SpeakSelected();
  void ToggleLearned();
  void ToggleHard();
  void ToggleHardOnly();
  void SelectPage(int index);

  const StudyArchive& archive() const { return archive_; }
  int selected_row() const { return selected_row_; }
  int current_page() const { return current_page_; }
  int page_total() const { return page_total_; }
  bool hard_only() const { return hard_only_; }
  bool column_shown(unsigned button_id) const;
  const std::string& window_text() const { return window_text_; }
  CGridCtrl& grid() const { return *grid_; }
  CTextLabel& stats_line() const { return *stats_; }
  QComboBox& page_selector() const { return *page_selector_; }
  CIconButton* button(unsigned id) const;
  const CArchiveStore& store() const { return store_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  bool IsWordRow(int row) const;
  int ChineseWidth() const;
  // The widths of the nine columns for the current show flags (all shown at first).
  void SetColumnWidths();
  void SetWindowText(const std::string& gbk);
  void PaintRow(int row, COLORREF colour);  // columns 1 to 8

  Options options_;
  CArchiveStore store_;
  StudyArchive archive_;
  int selected_row_ = 0;
  int current_page_ = 0;
  int page_total_ = 0;
  bool show_word_ = true;
  bool show_phonetic_ = true;
  bool show_chinese_ = true;
  bool hard_only_ = false;
  std::string window_text_;
  // Children, owned by Qt's parent chain.
  CGridCtrl* grid_ = nullptr;
  CIconButton* new_archive_ = nullptr;
  CIconButton* browse_ = nullptr;
  CIconButton* show_word_button_ = nullptr;
  CIconButton* show_phonetic_button_ = nullptr;
  CIconButton* show_chinese_button_ = nullptr;
  CTextLabel* stats_ = nullptr;
  QComboBox* page_selector_ = nullptr;
};

}  // namespace vocabrix
