// CWordLibDlg: the word library view, the main window's "词库" page. On the left the category
// menu (markup whose entries are links), along the top the search box, the page status line and
// four page buttons, in the middle the grid of ten words a page (or up to a hundred search
// results), at the bottom the details panel of the chosen word with its speaker link.
//
// Contract. The dictionary connection and the way a word is spoken come in through Options; the
// connection must stay open for the view's life. The view listens to its controls' Qt signals:
// the page buttons' clicks (commands 1014-1017), the link clicks of its two markup controls
// (kCategoryLink, kSpeakLink, with the link's decimal text), the search box's text changes and
// the grid's left clicks. Every request is served
// at once on the user-interface thread: a keystroke in the search box has filled and painted the
// grid before the next key is read. Database failures show as empty lists, without a message.
// Speaking returns at once (the player plays on its own thread).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QWidget>

#include "app/Database.h"
#include "library/WordQueries.h"
#include "library/WordSearch.h"

namespace vocabrix {

class CBitmapEdit;
class CGridCtrl;
class CIconButton;
class CMarkupLabel;
class CTextLabel;

// Control ids of the view.
inline constexpr int IDC_WORD_GRID = 1007;
inline constexpr int IDC_CATEGORY_MENU = 1010;
inline constexpr int IDC_DETAILS = 1013;
inline constexpr unsigned IDC_FIRST_PAGE = 1014;
inline constexpr unsigned IDC_PREVIOUS_PAGE = 1015;
inline constexpr unsigned IDC_NEXT_PAGE = 1016;
inline constexpr unsigned IDC_LAST_PAGE = 1017;
inline constexpr int IDC_SEARCH_BOX = 1019;
inline constexpr int IDC_PAGE_STATUS = 1004;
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

  void LayoutControls();
  void SetupControls();
  void ShowCategoryMenu();
  void ShowPage();
  void ShowPageStatus();
  void RunSearch(const std::string& text);
  void SelectRow(int row);
  // The details of word `word_id`, led by `lead` (an added form's relation) when not empty.
  void ShowDetails(int word_id, const std::string& lead = {});

  const PageState& page_state() const { return state_; }
  int selected_row() const { return selected_row_; }
  CGridCtrl& grid() const { return *grid_; }
  CMarkupLabel& category_menu() const { return *category_menu_; }
  CMarkupLabel& details() const { return *details_; }
  CBitmapEdit& search_box() const { return *search_box_; }
  CTextLabel& status_line() const { return *status_line_; }
  CIconButton* page_button(unsigned id) const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  enum class RowSource { kPage, kSearch };
  void OnInitDialog();
  // A link of either markup control: `message` says which (kCategoryLink, kSpeakLink).
  void OnLink(unsigned message, const std::string& text);
  void OnCategoryLink(const char* text);
  // Fills grid rows 1.. from `rows` (the row count already set).
  void FillRows(const std::vector<WordRow>& rows, RowSource source);
  void OnPageCommand(bool (*command)(PageState&));

  Options options_;
  WordSearch search_;
  PageState state_;
  // What the details of each grid row lead with (an added form's relation), by row.
  std::vector<std::string> row_leads_;
  // The status line's text while spelling suggestions are shown instead.
  std::optional<std::string> status_before_suggestions_;
  int selected_row_ = 0;
  // Children, owned by Qt's parent chain; declared in the order the view's items are made.
  CBitmapEdit* search_box_ = nullptr;
  CIconButton* previous_page_ = nullptr;
  CIconButton* next_page_ = nullptr;
  CIconButton* last_page_ = nullptr;
  CIconButton* first_page_ = nullptr;
  CMarkupLabel* category_menu_ = nullptr;
  CMarkupLabel* details_ = nullptr;
  CGridCtrl* grid_ = nullptr;
  CTextLabel* status_line_ = nullptr;
};

}  // namespace vocabrix
