// CWordLibDlg: the word library view, the main window's "词库" page. On the left the category
// menu (markup whose entries are links), along the top the search box, the page status line and
// four page buttons, in the middle the grid of ten words a page (or up to a hundred search
// results), at the bottom the details panel of the chosen word with its speaker link.
//
// Contract. The dictionary connection and the way a word is spoken come in through Options; the
// connection must stay open for the view's life. The view listens to its controls' Qt signals:
// the page buttons' clicks (commands 1014-1017), the link clicks of its two markup controls
// (kCategoryLink, kSpeakLink, with the link's decimal text), the search box's text changes and
// the grid's left clicks. The keyboard: the search box has the focus when the view is shown
// (it is the view's focus proxy); Down there enters the grid, whose Up and Down move the
// highlighted row and show its word's details as a click does; Enter or Ctrl+P, in the grid or
// in the search box, speaks the highlighted word as the speaker link does. Tab goes from the
// search box to the grid, then the page buttons from the first page's to the last's. Every
// request is served at once on the user-interface thread: a keystroke in the search box has filled
// and painted the grid before the next key is read. The one exception is the first explanation
// search (a Chinese text): the explanation index it needs is built on a worker thread with a
// connection of its own to the dictionary's file, while the grid stays empty and the status line
// says kSearchingStatus; when the index comes, the text in the search box then (the latest typed)
// is searched, unless a page or a category has been chosen meanwhile. An index that cannot be built
// leaves the explanation searches to the SQL scan. Database failures show as empty lists, without a
// message. Speaking returns at once (the player plays on its own thread).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QButtonGroup>
#include <QFutureWatcher>
#include <QWidget>

#include "app/Database.h"
#include "library/ExplanationIndex.h"
#include "library/WordQueries.h"
#include "library/WordSearch.h"
#include "wordgrid/WordGridPresenter.h"

namespace vocabrix {

class CBitmapEdit;
class CIconButton;
class CMarkupLabel;
class CTextLabel;

// The grid's control id, and the page buttons by theirs.
inline constexpr unsigned IDC_WORD_GRID = 1007;
enum PageButton : int { IDC_FIRST_PAGE = 1014, IDC_PREVIOUS_PAGE, IDC_NEXT_PAGE, IDC_LAST_PAGE };
// The link messages of the category menu and of the details panel's speaker.
inline constexpr unsigned kCategoryLink = 0x8100;
inline constexpr unsigned kSpeakLink = 0x8101;

// The grid's columns and the widths of the explanation column.
enum WordColumn { kVoiceColumn = 0, kWordColumn, kPhoneticColumn, kExplanationColumn };
inline constexpr int kExplanationWidth = 283;
inline constexpr int kExplanationWidthScrolling = 266;  // ten or more search results
// The category menu's width, as its template gives it: the grid's four columns just fill the
// rest of the main window's view rectangle.
inline constexpr int kCategoryMenuWidth = 146;

// What a row of the grid stands for.
struct WordLibRow {
  int word_id = 0;
  std::string lead;  // what its details lead with: an added form's relation, else empty
};

class CWordLibDlg : public QWidget {
 public:
  struct Options {
    const DictConnection* db = nullptr;      // null: a closed one (every list stays empty)
    std::function<void(int word_id)> speak;  // empty: the speaker link does nothing
  };

  CWordLibDlg(QWidget* parent, Options options);
  ~CWordLibDlg() override;
  CWordLibDlg(const CWordLibDlg&) = delete;
  CWordLibDlg& operator=(const CWordLibDlg&) = delete;

  // What the search box and a click on a row do.
  void RunSearch(const std::string& text);
  void SelectRow(int row);
  // What Up, Down, Enter and Ctrl+P do in the grid (and Enter, Ctrl+P in the search box).
  void OnGridKey(GridKey key);
  // Speaks the highlighted row's word, as its speaker link does.
  void SpeakSelected();
  // The details of word `word_id`, led by `lead` (an added form's relation) when not empty.
  void ShowDetails(int word_id, const std::string& lead = {});

  const PageState& page_state() const { return state_; }
  int selected_row() const { return words_->highlighted_row(); }
  // What the grid's rows stand for, grid row r at index r - 1.
  const std::vector<WordLibRow>& rows() const { return rows_; }
  // Whether a search waits for the explanation index.
  bool searching() const { return waiting_search_.has_value(); }
  const WordSearch& search() const { return search_; }
  CGridCtrl& grid() const { return words_->grid(); }
  CMarkupLabel& category_menu() const { return *category_menu_; }
  CMarkupLabel& details() const { return *details_; }
  CBitmapEdit& search_box() const { return *search_box_; }
  CTextLabel& status_line() const { return *status_line_; }
  CIconButton* page_button(PageButton id) const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // The search box's keys that lead into the grid.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OnInitDialog();
  void LayoutControls();
  void SetupControls();
  void ShowCategoryMenu();
  void ShowPage();
  void ShowPageStatus();
  // A link of either markup control: `message` says which (kCategoryLink, kSpeakLink).
  void OnLink(unsigned message, const std::string& text);
  void OnCategoryLink(const char* text);
  // Removes the grid's word rows and what they stand for.
  void ClearRows();
  // Adds a grid row showing `row` after the others; the grid has room for it.
  void AddRow(const WordRow& row, COLORREF word_colour, std::string lead);
  void OnPageCommand(bool (*command)(PageState&));
  // Builds the explanation index on a worker, once.
  void StartExplanationIndex();
  void OnExplanationIndexBuilt();

  Options options_;
  WordSearch search_;
  PageState state_;
  std::vector<WordLibRow> rows_;
  QFutureWatcher<ExplanationIndex> explanation_index_;
  bool explanation_index_started_ = false;
  // The text to search once the explanation index comes.
  std::optional<std::string> waiting_search_;
  // The status line's text while the search's message (suggestions, nothing found) is shown.
  std::optional<std::string> status_before_message_;
  // Children, owned by Qt's parent chain; made in the order of the view's items: the search box,
  // the page buttons (previous, next, last, first), the category menu, the details, the grid and
  // the status line.
  CBitmapEdit* search_box_ = nullptr;
  QButtonGroup page_buttons_;  // by PageButton id
  CMarkupLabel* category_menu_ = nullptr;
  CMarkupLabel* details_ = nullptr;
  std::unique_ptr<WordGridPresenter> words_;
  CTextLabel* status_line_ = nullptr;
};

}  // namespace vocabrix
