/*
 * Runs the word library view: the constructor makes the children, wires their signals and calls
 * OnInitDialog, which lays them out, styles them and shows the category menu and first page. The
 * grid's rows and rows_ change together, grid row r standing for rows_[r - 1], and a row's lead
 * feeds the details panel. Page commands and category links go through state_ and ShowPage, and
 * the search box goes through RunSearch and search_. A search that needs the explanation index
 * parks its text in waiting_search_ until the worker's index arrives.
 */
#include "library/view/WordLibDlg.h"

#include <cstddef>
#include <cstdlib>
#include <utility>

#include <QtConcurrent/QtConcurrentRun>

#include <QKeyEvent>

#include "controls/BitmapEdit.h"
#include "controls/GridCtrl.h"
#include "controls/IconButton.h"
#include "controls/TextLabel.h"
#include "library/view/SearchAdditions.h"
#include "library/view/WordLibMarkup.h"
#include "markup/MarkupLabel.h"
#include "platform/text/Gbk.h"
#include "resources/ResourceIds.h"
#include "wordgrid/WordGridPresenter.h"

namespace vocabrix {
namespace {

// Lives for the whole program, so search_ may keep a reference to it when Options gives no
// connection.
const DictConnection kClosedDictionary;

constexpr COLORREF kWhite = RGB(255, 255, 255);

constexpr GridHeaderCell kColumns[] = {{"声", RGB(180, 225, 200)},
                                       {"单词", RGB(240, 238, 166)},
                                       {"音标", RGB(237, 184, 169)},
                                       {"中文解释", RGB(210, 159, 243)}};
constexpr WordColumns kWordColumns{kVoiceColumn, kWordColumn, kPhoneticColumn, kExplanationColumn};
// The four widths add up to 558 pixels (25 + 150 + 100 + kExplanationWidth's 283).
constexpr int kColumnWidths[] = {25, 150, 100, kExplanationWidth};

// The page buttons from left to right, 22 pixels apart.
struct PageButtonSpec {
  PageButton id;
  int icon;
  const char* tip;
  // Moves the page in PageState and reports whether the page must be shown again (see
  // OnPageCommand).
  bool (*command)(PageState&);
};
constexpr PageButtonSpec kPageButtons[] = {
    {IDC_FIRST_PAGE, IDI_FIRST_PAGE, "第一页", FirstPage},
    {IDC_PREVIOUS_PAGE, IDI_PREV_PAGE, "上一页", PreviousPage},
    {IDC_NEXT_PAGE, IDI_NEXT_PAGE, "下一页", NextPage},
    {IDC_LAST_PAGE, IDI_LAST_PAGE, "最后一页", LastPage}};

}  // namespace

CWordLibDlg::CWordLibDlg(QWidget* parent, Options options)
    : QWidget(parent),
      options_(std::move(options)),
      search_(options_.db != nullptr ? *options_.db : kClosedDictionary) {
  // After this line options_.db is not null, so the rest of the view dereferences it without
  // checking.
  if (options_.db == nullptr) options_.db = &kClosedDictionary;
  // The dialog's items, as its template places them before the first layout.
  search_box_ = new CBitmapEdit(this);
  // The group is used to look buttons up by id; with exclusivity off, it imposes no checked-button
  // behaviour.
  page_buttons_.setExclusive(false);
  for (PageButton id : {IDC_PREVIOUS_PAGE, IDC_NEXT_PAGE, IDC_LAST_PAGE, IDC_FIRST_PAGE}) {
    page_buttons_.addButton(new CIconButton(this), id);
  }
  category_menu_ = new CMarkupLabel(this, SS_LEFT, "");
  category_menu_->setGeometry(1, 1, kCategoryMenuWidth, 400);
  details_ = new CMarkupLabel(this, SS_LEFT, "");
  auto* grid = new CGridCtrl(this, IDC_WORD_GRID);
  words_ = std::make_unique<WordGridPresenter>(*grid, kColumns, kWordColumns);
  status_line_ = new CTextLabel(this, SS_CENTER);
  for (const PageButtonSpec& spec : kPageButtons) {
    connect(page_button(spec.id), &QAbstractButton::clicked, this,
            [this, command = spec.command] { OnPageCommand(command); });
  }
  connect(category_menu_, &CMarkupLabel::linkClicked, this, &CWordLibDlg::OnLink);
  connect(details_, &CMarkupLabel::linkClicked, this, &CWordLibDlg::OnLink);
  connect(search_box_, &CBitmapEdit::searchChanged, this, &CWordLibDlg::RunSearch);
  connect(grid, &CGridCtrl::gridClicked, this, [this](int row, int, Qt::MouseButton button) {
    if (button == Qt::LeftButton) SelectRow(row);
  });
  connect(grid, &CGridCtrl::gridKey, this, &CWordLibDlg::OnGridKey);
  // Lets eventFilter take Down, Enter and Ctrl+P from the search box before the box handles them.
  search_box_->installEventFilter(this);
  setFocusProxy(search_box_);
  QWidget::setTabOrder(search_box_, grid);
  QWidget* previous = grid;
  for (const PageButtonSpec& spec : kPageButtons) {
    QWidget::setTabOrder(previous, page_button(spec.id));
    previous = page_button(spec.id);
  }
  connect(&explanation_index_, &QFutureWatcherBase::finished, this,
          &CWordLibDlg::OnExplanationIndexBuilt);
  OnInitDialog();
}

CWordLibDlg::~CWordLibDlg() = default;

CIconButton* CWordLibDlg::page_button(PageButton id) const {
  // Every button of the group is one of the view's image buttons.
  return static_cast<CIconButton*>(page_buttons_.button(id));
}

void CWordLibDlg::OnInitDialog() {
  LayoutControls();
  SetupControls();
  ShowCategoryMenu();
  ShowPage();
  // Tells each markup control which message its links report, which is how OnLink tells category
  // links from speaker links.
  category_menu_->SetLinkMessage(kCategoryLink, 0);
  details_->SetLinkMessage(kSpeakLink, 0);
  ShowDetails(-1);
}

void CWordLibDlg::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutControls();
}

void CWordLibDlg::LayoutControls() {
  // Layout dereferences each child, so it waits until all of them exist.
  if (category_menu_ == nullptr || words_ == nullptr || search_box_ == nullptr ||
      status_line_ == nullptr) {
    return;
  }
  const int W = width();
  const int H = height();
  const int M = category_menu_->width();
  category_menu_->setGeometry(1, 1, M, H - 2);
  search_box_->setGeometry(M + 1, 5, 120, 20);
  status_line_->setGeometry(320, 9, 215, 18);
  // The grid and the details panel share the height below the top bar: for H = 500 the grid spans
  // y 29 to 262 and the details 262 to 499.
  grid().setGeometry(M + 1, 29, W - M - 2, H - 267);
  details_->setGeometry(M + 1, H - 238, W - M - 2, 237);
  // Four 20-pixel buttons at 22-pixel steps, at x = W - 100, W - 78, W - 56 and W - 34.
  int x = W - 100;
  for (const PageButtonSpec& spec : kPageButtons) {
    page_button(spec.id)->setGeometry(x, 5, 20, 20);
    x += 22;
  }
  search_box_->ApplyBitmapLayout();
}

void CWordLibDlg::SetupControls() {
  for (int c = 0; c < 4; ++c) grid().SetColumnWidth(c, kColumnWidths[c]);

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
  // Showing a page drops any search still waiting for the explanation index, so the index's
  // arrival no longer replaces the page.
  waiting_search_.reset();
  ClearRows();
  // Puts back the page status that a search message had covered.
  ShowSearchStatus(*status_line_, nullptr, status_before_message_);
  PageResult result = vocabrix::ShowPage(*options_.db, state_);
  // A counted page restores the normal explanation width, which a long search result may have
  // narrowed.
  if (result.counted) {
    grid().SetColumnWidth(kExplanationColumn, kExplanationWidth);
    ShowPageStatus();
  }
  if (result.stopped) return;
  words_->SetWordRowCount(static_cast<int>(result.rows.size()));
  for (const WordRow& row : result.rows) AddRow(row, kWordColour, {});
  ShowPageStatus();
}

void CWordLibDlg::ShowPageStatus() {
  status_line_->SetLabelText(PageStatusText(state_));
}

void CWordLibDlg::ClearRows() {
  words_->ClearRows();
  rows_.clear();
}

void CWordLibDlg::AddRow(const WordRow& row, COLORREF word_colour, std::string lead) {
  // Pushed first so that the new entry's 1-based grid row is rows_.size(), and so that the lead
  // handed to the grid lives in rows_ rather than in the moved-from argument.
  rows_.push_back({row.d_id, std::move(lead)});
  words_->FillRow(static_cast<int>(rows_.size()),
                  {.word = FieldText(row.d_word),
                   .phonetic = FieldText(row.d_symbol),
                   .explanation = FieldText(row.d_comment),
                   .voice = row.d_voice != 0,
                   .word_colour = word_colour},
                  rows_.back().lead);
}

void CWordLibDlg::RunSearch(const std::string& text) {
  // Every keystroke starts over: no rows, the details placeholder and no waiting search.
  ClearRows();
  ShowDetails(-1);
  waiting_search_.reset();
  // The first explanation search parks its text. A later one only replaces it, because the worker
  // is started once, so the latest text is the one searched when the index arrives.
  if (search_.NeedsExplanationIndex(text)) {
    waiting_search_ = text;
    StartExplanationIndex();
    ShowSearchStatus(*status_line_, kSearchingStatus, status_before_message_);
    grid().Invalidate();
    return;
  }
  SearchResult result;
  const bool found = search_.Run(text, state_.category, result);
  // A failed search restores the page status instead of showing a message.
  ShowSearchStatus(*status_line_, found ? SearchStatusMessage(text, result) : nullptr,
                   status_before_message_);
  if (found) {
    // The search's own rows and what it adds beside them, marked.
    const int count = static_cast<int>(result.words.size());
    // Results numbering kPageSize or more get the narrower kExplanationWidthScrolling column.
    grid().SetColumnWidth(kExplanationColumn,
                          count >= kPageSize ? kExplanationWidthScrolling : kExplanationWidth);
    words_->SetWordRowCount(count);
    for (const FoundWord& word : result.words) {
      AddRow(word.row, FoundWordColour(word), RelationText(word));
    }
    if (count > 0) SelectRow(1);
  }
  grid().Invalidate();
}

void CWordLibDlg::StartExplanationIndex() {
  if (explanation_index_started_) return;
  explanation_index_started_ = true;
  // A connection of the worker's own: the view's stays free for the keys typed meanwhile.
  explanation_index_.setFuture(QtConcurrent::run([path = DictionaryPath(*options_.db)] {
    ExplanationIndex index;
    DictConnection db;
    // An empty path or a failed open leaves the index unbuilt, which TakeExplanationIndex takes as
    // leaving explanation searches to the SQL scan.
    if (!path.empty() && OpenDictionary(db, path)) index.Build(db);
    CloseDictionary(db);
    return index;
  }));
}

void CWordLibDlg::OnExplanationIndexBuilt() {
  // Once the index is taken, NeedsExplanationIndex no longer holds the search back, so the
  // RunSearch below runs directly.
  search_.TakeExplanationIndex(explanation_index_.future().takeResult());
  if (!waiting_search_) return;
  // Moved out first: RunSearch resets waiting_search_, which would destroy the string its
  // reference argument points at.
  const std::string text = std::move(*waiting_search_);
  RunSearch(text);
}

void CWordLibDlg::SelectRow(int row) {
  if (!words_->Highlight(row)) return;
  // A row the grid does not have shows no word.
  if (row > static_cast<int>(rows_.size())) {
    ShowDetails(0);
    return;
  }
  const WordLibRow& chosen = rows_[static_cast<std::size_t>(row - 1)];
  ShowDetails(chosen.word_id, chosen.lead);
}

void CWordLibDlg::OnGridKey(GridKey key) {
  words_->OnKey(
      key, [this](int row) { SelectRow(row); }, [this] { SpeakSelected(); });
}

void CWordLibDlg::SpeakSelected() {
  const int row = selected_row();
  // There is nothing to speak outside rows_ or without a speak callback.
  if (row < 1 || row > static_cast<int>(rows_.size()) || !options_.speak) return;
  options_.speak(rows_[static_cast<std::size_t>(row - 1)].word_id);
}

bool CWordLibDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched != search_box_ || event->type() != QEvent::KeyPress) {
    return QWidget::eventFilter(watched, event);
  }
  const std::optional<GridKey> key = CGridCtrl::KeyOf(*static_cast<QKeyEvent*>(event));
  // Unmapped keys and Up go on to the search box itself.
  if (!key || *key == GridKey::kUp) return false;
  if (*key == GridKey::kDown) {
    // Into the grid, on the row the search highlighted (or the first).
    if (!words_->IsWordRow(selected_row())) OnGridKey(GridKey::kDown);
    grid().setFocus(Qt::TabFocusReason);
  } else {
    SpeakSelected();
  }
  return true;
}

void CWordLibDlg::ShowDetails(int word_id, const std::string& lead) {
  details_->SetMarkupText(DetailsMarkup(*options_.db, word_id, lead));
}

void CWordLibDlg::OnCategoryLink(const char* text) {
  SelectCategory(state_, text != nullptr ? std::atoi(text) : 0);
  // Clears the search box so that it matches the category page that follows.
  search_box_->SetTextQuietly("");
  ShowCategoryMenu();
  ShowPage();
}

void CWordLibDlg::OnPageCommand(bool (*command)(PageState&)) {
  // The page is shown again only when the command reports a change.
  if (command(state_)) ShowPage();
}

void CWordLibDlg::OnLink(unsigned message, const std::string& text) {
  switch (message) {
    case kCategoryLink:
      OnCategoryLink(text.c_str());
      break;
    case kSpeakLink:
      // The speaker link's text is the decimal word id that DetailsMarkup writes.
      if (options_.speak) options_.speak(std::atoi(text.c_str()));
      break;
    default:
      break;
  }
}

}  // namespace vocabrix
