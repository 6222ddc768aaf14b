#include "study/view/StudyDlg.h"

#include <algorithm>
#include <cstddef>

#include <QComboBox>
#include <QCursor>

#include "controls/GridCtrl.h"
#include "controls/IconButton.h"
#include "controls/TextLabel.h"
#include "platform/desktop/DialogUnits.h"
#include "platform/desktop/MessageBox.h"
#include "platform/desktop/PopupMenu.h"
#include "platform/raster/GbkQt.h"
#include "platform/text/FileErrors.h"
#include "platform/text/Format.h"
#include "platform/text/Gbk.h"
#include "resources/Menus.h"
#include "resources/ResourceIds.h"
#include "study/view/ArchiveDlg.h"
#include "wordgrid/WordGridPresenter.h"

namespace vocabrix {
namespace {

const DictConnection kClosedDictionary;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kDarkGreen = RGB(0, 100, 0);
constexpr COLORREF kGreen = RGB(0, 190, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr int kWordWidth = 200;
constexpr int kPhoneticWidth = 100;

constexpr GridHeaderCell kColumns[kStudyColumnCount] = {
    {"序号", RGB(180, 225, 200)},    {"单词", RGB(240, 238, 166)},
    {"单词", RGB(240, 238, 166)},    {"声", RGB(237, 184, 169)},
    {"音标", RGB(210, 159, 243)},    {"音标", RGB(210, 159, 243)},
    {"操作", RGB(220, 159, 143)},    {"中文解释", RGB(217, 250, 103)},
    {"中文解释", RGB(217, 250, 103)}};
constexpr WordColumns kWordColumns{kStudyVoiceColumn, kStudyWordColumn, kStudyPhoneticColumn,
                                   kStudyChineseColumn};

// The buttons in the order the view makes them, with their places in dialog units.
struct ButtonSpec {
  StudyButton id;
  WindowStyle style;
  int x, y, width, height;
  const char* text;
};
constexpr WindowStyle kPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr WindowStyle kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
// "复习" sits between the counts and the page selector, which is narrowed to three digits.
constexpr ButtonSpec kButtons[] = {{IDC_NEW_STUDY_ARCHIVE, kPush, 1, 1, 66, 16, "新建学习档案"},
                                   {IDC_BROWSE_ARCHIVES, kPush, 69, 1, 50, 16, "浏览档案"},
                                   {IDC_SHOW_WORD, kCheck, 124, 4, 46, 12, "显示单词"},
                                   {IDC_SHOW_PHONETIC, kCheck, 174, 3, 46, 13, "显示音标"},
                                   {IDC_SHOW_CHINESE, kCheck, 223, 4, 45, 12, "显示中文"},
                                   {IDC_REVIEW, kPush, 418, 1, 18, 16, "复习"}};
constexpr StudyButton kShowButtons[] = {IDC_SHOW_WORD, IDC_SHOW_PHONETIC, IDC_SHOW_CHINESE};

// The place of a check box's flag in the view's show flags (the last for any other id).
std::size_t ShownIndex(StudyButton id) {
  return id == IDC_SHOW_WORD ? 0 : id == IDC_SHOW_PHONETIC ? 1 : 2;
}

COLORREF WordColour(bool hard) {
  return hard ? kRed : kWordColour;
}

}  // namespace

CStudyDlg::CStudyDlg(QWidget* parent, Options options)
    : QWidget(parent),
      options_(std::move(options)),
      store_(options_.db != nullptr ? *options_.db : kClosedDictionary, options_.study_home) {
  setAutoFillBackground(true);  // the view's own colour: white
  QPalette colours = palette();
  colours.setColor(QPalette::Window, Qt::white);
  setPalette(colours);
  setMinimumSize(500, 300);

  auto* grid = new CGridCtrl(this, IDC_STUDY_GRID);
  grid->setGeometry(DialogUnitsRect(14, 32, 202, 128));
  words_ = std::make_unique<WordGridPresenter>(*grid, kColumns, kWordColumns);
  buttons_.setExclusive(false);
  for (const ButtonSpec& spec : kButtons) {
    auto* made = new CIconButton(this, spec.style);
    made->setGeometry(DialogUnitsRect(spec.x, spec.y, spec.width, spec.height));
    made->setText(GbkToQString(spec.text));
    buttons_.addButton(made, spec.id);
  }
  stats_ = new CTextLabel(this, SS_CENTER);
  // Wide enough for five digits in every count ("全部:65535 难记忆:65535 未记忆:65535 "); the page
  // selector sits at the right edge to make room.
  stats_->setGeometry(DialogUnitsRect(269, 5, 148, 9));
  page_selector_ = new QComboBox(this);
  page_selector_->setGeometry(DialogUnitsRect(437, 3, 33, 14));  // the closed box: three digits

  connect(button(IDC_NEW_STUDY_ARCHIVE), &QAbstractButton::clicked, this,
          [this] { OpenArchive(true); });
  connect(button(IDC_BROWSE_ARCHIVES), &QAbstractButton::clicked, this,
          [this] { OpenArchive(false); });
  connect(button(IDC_REVIEW), &QAbstractButton::clicked, this, &CStudyDlg::Review);
  for (StudyButton id : kShowButtons) {
    connect(button(id), &QAbstractButton::clicked, this, [this, id] { ToggleColumn(id); });
  }
  connect(grid, &CGridCtrl::gridClicked, this, [this](int row, int, Qt::MouseButton button) {
    if (button == Qt::LeftButton) HighlightRow(row);
    if (button == Qt::RightButton) ShowPopupMenu(row);
  });
  connect(grid, &CGridCtrl::gridKey, this, &CStudyDlg::OnGridKey);
  setFocusProxy(grid);
  // Only the learner's choice changes the page; filling the selector does not.
  connect(page_selector_, &QComboBox::activated, this, &CStudyDlg::SelectPage);
  SetupStudyControls();
  // The archive of the last session, when it is still there and opens.
  StudyArchive last;
  if (!options_.reopen_archive.empty() && store_.OpenArchive(last, options_.reopen_archive)) {
    ShowArchive(last);
  }
}

CStudyDlg::~CStudyDlg() = default;

CIconButton* CStudyDlg::button(StudyButton id) const {
  // Every button of the group is one of the view's image buttons.
  return static_cast<CIconButton*>(buttons_.button(id));
}

bool CStudyDlg::column_shown(StudyButton button_id) const {
  return shown_[ShownIndex(button_id)];
}

void CStudyDlg::SetupStudyControls() {
  for (auto [id, icon] : {std::pair{IDC_NEW_STUDY_ARCHIVE, IDI_TEXT_PAGE},
                          {IDC_BROWSE_ARCHIVES, IDI_OPEN_FOLDER},
                          {IDC_REVIEW, 0}}) {
    CIconButton* button = this->button(id);
    button->SetIcons(icon, 0);
    button->SetStateColor(CIconButton::HotText, kGreen, true);
    button->SetStateColor(CIconButton::NormalText, kBlue, true);
    button->SetStateColor(CIconButton::FocusText, kBlue, true);
    button->SetFaceColor(kWhite);
    button->SetBorderVisible(false, true);
  }
  for (StudyButton id : kShowButtons) {
    CIconButton* check = button(id);
    check->SetIcons(IDI_TICKED, IDI_UNTICKED);
    check->SetBorderVisible(false, true);
    check->SetFaceColor(kWhite);
    check->SetChecked(1, true);
  }

  stats_->SetBackColor(kWhite).SetForeColor(kGreen);
  LayoutStudyGrid();
  RefreshStudyStats();
  SetWindowText(kStudyWindowText);
}

int CStudyDlg::ChineseWidth() const {
  const int width = this->width() - 468;
  return width > 0 ? width : 1;
}

void CStudyDlg::LayoutStudyGrid() {
  if (words_ == nullptr) return;
  grid().setGeometry(1, 26, width() - 2, height() - 27);
  SetColumnWidths();
}

void CStudyDlg::SetColumnWidths() {
  // A hidden column gives its width to its empty twin, so the layout never changes.
  const auto [word, phonetic, chinese] = shown_;
  const int widths[kStudyColumnCount] = {
      50, word ? kWordWidth : 0,         word ? 0 : kWordWidth,
      26, phonetic ? kPhoneticWidth : 0, phonetic ? 0 : kPhoneticWidth,
      72, chinese ? ChineseWidth() : 0,  chinese ? 0 : ChineseWidth()};
  for (int c = 0; c < kStudyColumnCount; ++c) grid().SetColumnWidth(c, widths[c]);
}

void CStudyDlg::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutStudyGrid();
}

void CStudyDlg::SetWindowText(const std::string& gbk) {
  window_text_ = gbk;
  setWindowTitle(GbkToQString(gbk));
}

StudyRow* CStudyDlg::SelectedRow() {
  const int row = words_->highlighted_row();
  return row > 0 && row <= static_cast<int>(rows_.size())
             ? &rows_[static_cast<std::size_t>(row - 1)]
             : nullptr;
}

void CStudyDlg::LoadArchivePage() {
  const std::string path = archive_.index_path;
  // A refill forgets the highlighted row: its number would name another word, or none.
  words_->ForgetHighlight();
  if (store_.OpenArchive(archive_, path)) {
    const bool opened = ShowRecords(kRecordsPerPage, [this](const RecordSink& sink) {
      return store_.ReadPage(archive_, current_page_, sink);
    });
    if (opened) page_total_ = CArchiveStore::PageCount(archive_);
  }
  RefreshStudyStats();
  SetWindowText(std::string(kStudyWindowText) + " - " +
                std::string(FieldText(archive_.header.name)));
}

bool CStudyDlg::ShowRecords(int capacity, const std::function<bool(const RecordSink&)>& read) {
  rows_.clear();
  words_->ClearRows();
  words_->SetWordRowCount(capacity);
  const bool result = read([this, capacity](const WordRecord& record, int position) {
    if (static_cast<int>(rows_.size()) < capacity) AddRow(record, position);
  });
  words_->SetWordRowCount(static_cast<int>(rows_.size()));
  return result;
}

void CStudyDlg::AddRow(const WordRecord& record, int position) {
  rows_.push_back({.offset = record.offset,
                   .word_id = record.word_id,
                   .voice = record.voice != 0,
                   .learned = record.learned != 0,
                   .hard = record.hard != 0});
  const StudyRow& added = rows_.back();
  const int row = static_cast<int>(rows_.size());
  grid().SetItemText(row, kPositionColumn, FormatText("%d", position));
  words_->FillRow(row, {.word = FieldText(record.word),
                        .phonetic = FieldText(record.phonetic),
                        .explanation = FieldText(record.explanation),
                        .voice = added.voice,
                        .word_colour = WordColour(added.hard)});
  ShowLearned(row, added.learned);
  words_->SetCellFace(row, kStudyWordColumn, "Fixedsys");
}

void CStudyDlg::ShowLearned(int row, bool learned) {
  grid().SetItemText(row, kLearnedColumn, learned ? kLearnedText : kUnlearnedText);
  grid().SetItemFgColour(row, kLearnedColumn, learned ? kDarkGreen : kRed);
}

void CStudyDlg::ShowHardWords() {
  page_selector_->clear();
  words_->ForgetHighlight();
  // The list shows at most kMaxHardWords rows; the archive's own count stays what the store
  // counted, as every later mark saves it.
  StudyArchive listed = archive_;
  const int rows = std::clamp(archive_.header.hard_count, 0, kMaxHardWords);
  listed.header.hard_count = rows;
  ShowRecords(
      rows, [this, &listed](const RecordSink& sink) { return store_.ReadHardWords(listed, sink); });
}

void CStudyDlg::ToggleHardOnly() {
  if (hard_only_) {
    LoadArchivePage();
  } else {
    ShowHardWords();
  }
  hard_only_ = !hard_only_;
}

void CStudyDlg::OpenArchive(bool expanded) {
  ArchiveEntry chosen;
  CArchiveDlg dialog(this, store_, chosen, expanded, options_.archive_manager);
  const int result =
      options_.run_archive_dialog ? options_.run_archive_dialog(dialog) : dialog.exec();
  if (result != QDialog::Accepted) return;
  ShowArchive(chosen.index_path, chosen.name);
}

bool CStudyDlg::ShowArchive(const std::string& index_path, const std::string& theme) {
  // The archive replaces the open one only once it has opened: an index that went away after
  // it was named, or cannot be read, leaves the view on what it showed.
  StudyArchive opened;
  if (!store_.OpenArchive(opened, index_path)) {
    ShowMessageBox(FormatText(kOpenFailedText, theme.c_str()), kOpenFailedCaption,
                   MB_OK | MB_ICONINFORMATION);
    return false;
  }
  ShowArchive(opened);
  if (options_.keep_archive) options_.keep_archive(opened.index_path);
  return true;
}

void CStudyDlg::ShowArchive(const StudyArchive& opened) {
  archive_ = opened;
  current_page_ = 0;
  page_total_ = 0;
  hard_only_ = false;  // a newly opened archive shows its first page, not a hard-words list
  LoadArchivePage();
}

void CStudyDlg::ReviewArchive(const std::string& index_path, const std::string& theme) {
  if (ShowArchive(index_path, theme)) Review();
}

void CStudyDlg::ToggleColumn(StudyButton button_id) {
  bool& shown = shown_[ShownIndex(button_id)];
  shown = !shown;
  SetColumnWidths();
  grid().Invalidate();
}

void CStudyDlg::HighlightRow(int row) {
  words_->Highlight(row);
}

void CStudyDlg::OnGridKey(GridKey key) {
  words_->OnKey(
      key, [this](int row) { HighlightRow(row); }, [this] { SpeakSelected(); });
}

void CStudyDlg::ShowPopupMenu(int row) {
  if (row == 0) return;  // the header
  HighlightRow(row);
  // A click outside the cells (row -1) leaves the highlight: the menu then concerns the
  // highlighted row, its states and its commands alike.
  const StudyRow* word = SelectedRow();
  if (word == nullptr) return;
  CPopupMenu menu(LoadMenuPopup(IDR_MENUS, 1));
  menu.EnableItem(ID_STUDY_SPEAK, word->voice);
  menu.EnableItem(ID_STUDY_HARD_ONLY, archive_.header.hard_count != 0 || hard_only_);
  menu.CheckItem(ID_STUDY_HARD_ONLY, hard_only_);
  menu.CheckItem(ID_STUDY_MARK_HARD, word->hard);
  menu.CheckItem(ID_STUDY_MARK_LEARNED, word->learned);
  OnMenuCommand(menu.Track(QCursor::pos()));
}

void CStudyDlg::SpeakSelected() {
  const StudyRow* word = SelectedRow();
  if (word != nullptr && options_.speak) options_.speak(word->word_id);
}

// A mark changes its row only once it is on disk: a mark that could not be stored must not show
// as stored.
void CStudyDlg::ToggleLearned() {
  StudyRow* word = SelectedRow();
  if (word == nullptr) return;
  if (store_.SetLearned(archive_, word->offset, word->learned ? 0 : 1)) {
    word->learned = !word->learned;
    ShowLearned(selected_row(), word->learned);
    grid().RedrawCell(selected_row(), kLearnedColumn);
  }
  RefreshStudyStats();
}

void CStudyDlg::ToggleHard() {
  StudyRow* word = SelectedRow();
  if (word == nullptr) return;
  if (store_.SetHard(archive_, word->offset, word->hard ? 0 : 1)) {
    word->hard = !word->hard;
    grid().SetItemFgColour(selected_row(), kStudyWordColumn, WordColour(word->hard));
    grid().RedrawCell(selected_row(), kStudyWordColumn);
  }
  RefreshStudyStats();
}

void CStudyDlg::RefreshStudyStats() {
  const ArchiveHeader& header = archive_.header;
  stats_->SetLabelText(FormatText("全部:%d 难记忆:%d 未记忆:%d ", header.total_words,
                                  header.hard_count, header.unlearned_count));
  page_selector_->clear();
  for (int page = 1; page <= page_total_; ++page) {
    page_selector_->addItem(QString::number(page));
  }
  page_selector_->setCurrentIndex(current_page_ < page_total_ ? current_page_ : -1);
}

void CStudyDlg::Review() {
  if (archive_.index_path.empty()) {
    ShowMessageBox(kReviewNoArchiveText, MB_OK | MB_ICONINFORMATION);
    return;
  }
  if (!options_.review) return;
  if (const int error = options_.review(this, store_, archive_); error != 0) {
    ShowMessageBox(std::string(kReviewOpenFailedText) + ReadFailureCause(error) + "。",
                   kOpenFailedCaption, MB_OK | MB_ICONINFORMATION);
    return;
  }
  // The reviews set marks: the counts and the rows as stored now.
  if (hard_only_) {
    StudyArchive stored;
    if (store_.OpenArchive(stored, archive_.index_path)) archive_ = stored;
    RefreshStudyStats();
    ShowHardWords();
  } else {
    LoadArchivePage();
  }
}

void CStudyDlg::SelectPage(int index) {
  current_page_ = index;
  hard_only_ = false;  // a page of the archive, no longer the hard-words list
  LoadArchivePage();
}

bool CStudyDlg::OnMenuCommand(unsigned command) {
  switch (command) {
    case ID_STUDY_SPEAK:
      SpeakSelected();
      return true;
    case ID_STUDY_MARK_LEARNED:
      ToggleLearned();
      return true;
    case ID_STUDY_MARK_HARD:
      ToggleHard();
      return true;
    case ID_STUDY_HARD_ONLY:
      ToggleHardOnly();
      return true;
    default:
      return false;
  }
}

}  // namespace vocabrix
