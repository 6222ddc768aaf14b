#include "library/view/WordLibDlg.h"

#include <cstdlib>
#include <cstring>

#include "app/Phonetic.h"
#include "app/WordText.h"
#include "controls/BitmapEdit.h"
#include "controls/GridCtrl.h"
#include "controls/IconButton.h"
#include "controls/TextLabel.h"
#include "controls/WordGrid.h"
#include "library/view/SearchAdditions.h"
#include "library/view/WordLibMarkup.h"
#include "markup/MarkupLabel.h"
#include "resources/ResourceIds.h"

namespace vocabrix {
namespace {

const DictConnection kClosedDictionary;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kFixedBack = RGB(220, 255, 250);
constexpr COLORREF kHighlight = RGB(230, 230, 230);
constexpr COLORREF kPageWordColour = RGB(0, 0, 128);
constexpr int kRowHeight = 25;

constexpr GridHeaderCell kColumns[] = {{"声", RGB(180, 225, 200)},
                                       {"单词", RGB(240, 238, 166)},
                                       {"音标", RGB(237, 184, 169)},
                                       {"中文解释", RGB(210, 159, 243)}};
constexpr int kColumnWidths[] = {25, 150, 100, kExplanationWidth};

struct PageButtonSpec {
  unsigned id;
  int icon;
  const char* tip;
};
constexpr PageButtonSpec kPageButtons[] = {{IDC_FIRST_PAGE, IDI_FIRST_PAGE, "第一页"},
                                           {IDC_PREVIOUS_PAGE, IDI_PREV_PAGE, "上一页"},
                                           {IDC_NEXT_PAGE, IDI_NEXT_PAGE, "下一页"},
                                           {IDC_LAST_PAGE, IDI_LAST_PAGE, "最后一页"}};

}  // namespace

CWordLibDlg::CWordLibDlg(QWidget* parent, Options options)
    : QWidget(parent),
      options_(std::move(options)),
      search_(options_.db != nullptr ? *options_.db : kClosedDictionary) {
  if (options_.db == nullptr) options_.db = &kClosedDictionary;
  // The dialog's items, as its template places them before the first layout.
  search_box_ = new CBitmapEdit(this);
  previous_page_ = new CIconButton(this);
  next_page_ = new CIconButton(this);
  last_page_ = new CIconButton(this);
  first_page_ = new CIconButton(this);
  category_menu_ = new CMarkupLabel(this, SS_LEFT, "");
  category_menu_->setGeometry(1, 1, kCategoryMenuWidth, 400);
  details_ = new CMarkupLabel(this, SS_LEFT, "");
  grid_ = new CGridCtrl(this, IDC_WORD_GRID);
  status_line_ = new CTextLabel(this, SS_CENTER);
  connect(next_page_, &QAbstractButton::clicked, this, [this] { OnPageCommand(NextPage); });
  connect(last_page_, &QAbstractButton::clicked, this, [this] { OnPageCommand(LastPage); });
  connect(previous_page_, &QAbstractButton::clicked, this, [this] { OnPageCommand(PreviousPage); });
  connect(first_page_, &QAbstractButton::clicked, this, [this] { OnPageCommand(FirstPage); });
  connect(category_menu_, &CMarkupLabel::linkClicked, this, &CWordLibDlg::OnLink);
  connect(details_, &CMarkupLabel::linkClicked, this, &CWordLibDlg::OnLink);
  connect(search_box_, &CBitmapEdit::searchChanged, this, &CWordLibDlg::RunSearch);
  connect(grid_, &CGridCtrl::gridClicked, this, [this](int row, int, Qt::MouseButton button) {
    if (button == Qt::LeftButton) SelectRow(row);
  });
  OnInitDialog();
}

CWordLibDlg::~CWordLibDlg() = default;

CIconButton* CWordLibDlg::page_button(unsigned id) const {
  switch (id) {
    case IDC_FIRST_PAGE:
      return first_page_;
    case IDC_PREVIOUS_PAGE:
      return previous_page_;
    case IDC_NEXT_PAGE:
      return next_page_;
    case IDC_LAST_PAGE:
      return last_page_;
    default:
      return nullptr;
  }
}

void CWordLibDlg::OnInitDialog() {
  LayoutControls();
  SetupControls();
  ShowCategoryMenu();
  ShowPage();
  category_menu_->SetLinkMessage(kCategoryLink, 0);
  details_->SetLinkMessage(kSpeakLink, 0);
  ShowDetails(-1);
}

void CWordLibDlg::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutControls();
}

void CWordLibDlg::LayoutControls() {
  if (category_menu_ == nullptr || grid_ == nullptr || search_box_ == nullptr ||
      status_line_ == nullptr) {
    return;
  }
  const int W = width();
  const int H = height();
  const int M = category_menu_->width();
  category_menu_->setGeometry(1, 1, M, H - 2);
  search_box_->setGeometry(M + 1, 5, 120, 20);
  status_line_->setGeometry(320, 9, 215, 18);
  grid_->setGeometry(M + 1, 29, W - M - 2, H - 267);
  details_->setGeometry(M + 1, H - 238, W - M - 2, 237);
  first_page_->setGeometry(W - 100, 5, 20, 20);
  previous_page_->setGeometry(W - 78, 5, 20, 20);
  next_page_->setGeometry(W - 56, 5, 20, 20);
  last_page_->setGeometry(W - 34, 5, 20, 20);
  search_box_->ApplyBitmapLayout();
}

void CWordLibDlg::SetupControls() {
  SetUpWordGrid(*grid_, kColumns, kFixedBack, kRowHeight);
  for (int c = 0; c < 4; ++c) grid_->SetColumnWidth(c, kColumnWidths[c]);

  status_line_->SetForeColor(RGB(0, 0, 255)).SetBackColor(kWhite);

  for (const PageButtonSpec& spec : kPageButtons) {
    CIconButton* button = page_button(spec.id);
    button->SetFaceColor(kWhite);
    button->SetIcons(spec.icon, 0);
    button->SetTipText(spec.tip, true);
  }

  category_menu_->SetAlignment(kAlignCenter);
  category_menu_->SetBackgroundEffect(BackgroundEffect::ThreeVGradient, 5);
  category_menu_->SetBackgroundColors(RGB(255, 255, 255), RGB(240, 247, 255), RGB(192, 192, 208));
  category_menu_->SetMargins(4, 2);

  details_->SetAlignment(kAlignLeft | kAlignTop);
  details_->SetBackgroundEffect(BackgroundEffect::ThreeHGradient, 5);
  details_->SetBackgroundColors(RGB(255, 252, 170), RGB(240, 247, 255), RGB(255, 255, 255));
  details_->SetMargins(6, 6);
  details_->SetFrameColor(RGB(128, 128, 128), 1, 1);
  details_->SetWordWrap(false);

  search_box_->SetTextColor(RGB(0, 100, 0));
  search_box_->SetBackBitmap(IDB_SEARCH_BOX);
}

void CWordLibDlg::ShowCategoryMenu() {
  category_menu_->SetMarkupText(CategoryMenuMarkup(state_.category));
}

void CWordLibDlg::ShowPage() {
  grid_->DeleteNonFixedRows();
  row_leads_.clear();
  ShowSuggestionStatus(*status_line_, false, status_before_suggestions_);
  PageResult result = vocabrix::ShowPage(*options_.db, state_);
  if (result.counted) {
    grid_->SetColumnWidth(kExplanationColumn, kExplanationWidth);
    ShowPageStatus();
  }
  if (result.stopped) return;
  grid_->SetRowCount(static_cast<int>(result.rows.size()) + 1);
  FillRows(result.rows, RowSource::kPage);
  ShowPageStatus();
}

void CWordLibDlg::ShowPageStatus() {
  status_line_->SetLabelText(PageStatusText(state_));
}

void CWordLibDlg::FillRows(const std::vector<WordRow>& rows, RowSource source) {
  CGridCtrl& grid = *grid_;
  for (int i = 1; i <= static_cast<int>(rows.size()); ++i) {
    const WordRow& row = rows[static_cast<std::size_t>(i - 1)];
    if (row.d_voice != 0) grid.SetItemText(i, kVoiceColumn, "Y");
    grid.SetItemText(i, kWordColumn, row.d_word);
    grid.SetItemText(i, kPhoneticColumn, row.d_symbol);
    grid.SetItemText(i, kExplanationColumn, ExplanationOnOneLine(row.d_comment));
    if (source == RowSource::kPage) grid.SetItemFgColour(i, kWordColumn, kPageWordColour);
    grid.SetItemData(i, kVoiceColumn, row.d_id);
    // A search result takes its font from the row above (the header for row 1).
    LOGFONT font = grid.GetItemFont(source == RowSource::kPage ? i : i - 1, kPhoneticColumn);
    std::strncpy(font.lfFaceName, kPhoneticFontFace, sizeof font.lfFaceName - 1);
    grid.SetItemFont(i, kPhoneticColumn, font);
    grid.SetRowHeight(i, kRowHeight);
  }
}

void CWordLibDlg::RunSearch(const std::string& text) {
  grid_->DeleteNonFixedRows();
  row_leads_.clear();
  ShowDetails(-1);
  SearchResult result;
  const bool found = search_.Run(text, state_.category, result);
  ShowSuggestionStatus(*status_line_, found && result.suggesting(), status_before_suggestions_);
  if (found) {
    // The search's own rows, then what it adds, marked.
    std::vector<WordRow>& rows = result.rows;
    const int first_added = static_cast<int>(rows.size()) + 1;
    for (const AddedWord& added : result.added) rows.push_back(added.row);
    const int count = static_cast<int>(rows.size());
    grid_->SetRowCount(count + 1);
    grid_->SetColumnWidth(kExplanationColumn,
                          count >= kPageSize ? kExplanationWidthScrolling : kExplanationWidth);
    FillRows(rows, RowSource::kSearch);
    row_leads_.assign(static_cast<std::size_t>(first_added), std::string());
    for (std::string& lead : MarkAddedRows(*grid_, first_added, result.added)) {
      row_leads_.push_back(std::move(lead));
    }
    if (count > 0) SelectRow(1);
  }
  grid_->Invalidate();
}

void CWordLibDlg::SelectRow(int row) {
  if (row <= 0) return;
  CGridCtrl& grid = *grid_;
  if (selected_row_ > 0 && selected_row_ < grid.GetRowCount()) {
    for (int c = kWordColumn; c <= kExplanationColumn; ++c) {
      grid.SetItemBkColour(selected_row_, c, kWhite);
    }
  }
  selected_row_ = row;
  for (int c = kWordColumn; c <= kExplanationColumn; ++c) {
    grid.SetItemBkColour(row, c, kHighlight);
  }
  grid.Invalidate();
  const std::size_t at = static_cast<std::size_t>(row);
  ShowDetails(static_cast<int>(grid.GetItemData(row, kVoiceColumn)),
              at < row_leads_.size() ? row_leads_[at] : std::string());
}

void CWordLibDlg::ShowDetails(int word_id, const std::string& lead) {
  details_->SetMarkupText(DetailsMarkup(*options_.db, word_id, lead));
}

void CWordLibDlg::OnCategoryLink(const char* text) {
  SelectCategory(state_, text != nullptr ? std::atoi(text) : 0);
  search_box_->SetTextQuietly("");
  ShowCategoryMenu();
  ShowPage();
}

void CWordLibDlg::OnPageCommand(bool (*command)(PageState&)) {
  if (command(state_)) ShowPage();
}

void CWordLibDlg::OnLink(unsigned message, const std::string& text) {
  switch (message) {
    case kCategoryLink:
      OnCategoryLink(text.c_str());
      break;
    case kSpeakLink:
      if (options_.speak) options_.speak(std::atoi(text.c_str()));
      break;
    default:
      break;
  }
}

}  // namespace vocabrix
