#include "study/view/StudyDlg.h"

#include <algorithm>
#include <cstring>

#include <QComboBox>
#include <QCursor>

#include "app/Phonetic.h"
#include "app/WordText.h"
#include "controls/GridCtrl.h"
#include "controls/IconButton.h"
#include "controls/TextLabel.h"
#include "controls/WordGrid.h"
#include "platform/desktop/DialogUnits.h"
#include "platform/desktop/MessageBox.h"
#include "platform/desktop/PopupMenu.h"
#include "platform/raster/GbkQt.h"
#include "platform/text/Format.h"
#include "platform/text/Gbk.h"
#include "resources/Menus.h"
#include "resources/ResourceIds.h"
#include "study/view/ArchiveDlg.h"

namespace vocabrix {
namespace {

const DictConnection kClosedDictionary;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kFixedBack = RGB(220, 255, 250);
constexpr COLORREF kHighlight = RGB(230, 230, 230);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kNavy = RGB(0, 0, 128);
constexpr COLORREF kDarkGreen = RGB(0, 100, 0);
constexpr COLORREF kGreen = RGB(0, 190, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr int kRowHeight = 25;
constexpr int kWordWidth = 200;
constexpr int kPhoneticWidth = 100;

constexpr GridHeaderCell kColumns[kStudyColumnCount] = {
    {"序号", RGB(180, 225, 200)},    {"单词", RGB(240, 238, 166)},
    {"单词", RGB(240, 238, 166)},    {"声", RGB(237, 184, 169)},
    {"音标", RGB(210, 159, 243)},    {"音标", RGB(210, 159, 243)},
    {"操作", RGB(220, 159, 143)},    {"中文解释", RGB(217, 250, 103)},
    {"中文解释", RGB(217, 250, 103)}};

void SetFace(LOGFONT& font, const char* face) {
  std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
  std::strncpy(font.lfFaceName, face, sizeof font.lfFaceName - 1);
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

  grid_ = new CGridCtrl(this, IDC_STUDY_GRID);
  grid_->setGeometry(DialogUnitsRect(14, 32, 202, 128));
  new_archive_ = new CIconButton(this);
  new_archive_->setGeometry(DialogUnitsRect(1, 1, 66, 16));
  new_archive_->setText(GbkToQString("新建学习档案"));
  browse_ = new CIconButton(this);
  browse_->setGeometry(DialogUnitsRect(69, 1, 50, 16));
  browse_->setText(GbkToQString("浏览档案"));
  show_word_button_ = new CIconButton(this, BS_AUTOCHECKBOX | WS_TABSTOP);
  show_word_button_->setGeometry(DialogUnitsRect(124, 4, 46, 12));
  show_word_button_->setText(GbkToQString("显示单词"));
  show_phonetic_button_ = new CIconButton(this, BS_AUTOCHECKBOX | WS_TABSTOP);
  show_phonetic_button_->setGeometry(DialogUnitsRect(174, 3, 46, 13));
  show_phonetic_button_->setText(GbkToQString("显示音标"));
  show_chinese_button_ = new CIconButton(this, BS_AUTOCHECKBOX | WS_TABSTOP);
  show_chinese_button_->setGeometry(DialogUnitsRect(223, 4, 45, 12));
  show_chinese_button_->setText(GbkToQString("显示中文"));
  stats_ = new CTextLabel(this, SS_CENTER);
  // Wide enough for five digits in every count ("全部:65535 难记忆:65535 未记忆:65535 "); the page
  // selector sits at the right edge to make room.
  stats_->setGeometry(DialogUnitsRect(274, 5, 148, 9));
  page_selector_ = new QComboBox(this);
  page_selector_->setGeometry(DialogUnitsRect(424, 3, 46, 14));  // the closed box

  connect(new_archive_, &QAbstractButton::clicked, this, [this] { OpenArchive(true); });
  connect(browse_, &QAbstractButton::clicked, this, [this] { OpenArchive(false); });
  for (unsigned id : {IDC_SHOW_WORD, IDC_SHOW_PHONETIC, IDC_SHOW_CHINESE}) {
    connect(button(id), &QAbstractButton::clicked, this, [this, id] { ToggleColumn(id); });
  }
  connect(grid_, &CGridCtrl::gridClicked, this, [this](int row, int, Qt::MouseButton button) {
    if (button == Qt::LeftButton) HighlightRow(row);
    if (button == Qt::RightButton) ShowPopupMenu(row);
  });
  // Only the learner's choice changes the page; filling the selector does not.
  connect(page_selector_, &QComboBox::activated, this, &CStudyDlg::SelectPage);
  SetupStudyControls();
}

CStudyDlg::~CStudyDlg() = default;

CIconButton* CStudyDlg::button(unsigned id) const {
  switch (id) {
    case IDC_NEW_STUDY_ARCHIVE:
      return new_archive_;
    case IDC_BROWSE_ARCHIVES:
      return browse_;
    case IDC_SHOW_WORD:
      return show_word_button_;
    case IDC_SHOW_PHONETIC:
      return show_phonetic_button_;
    case IDC_SHOW_CHINESE:
      return show_chinese_button_;
    default:
      return nullptr;
  }
}

bool CStudyDlg::column_shown(unsigned button_id) const {
  return button_id == IDC_SHOW_WORD       ? show_word_
         : button_id == IDC_SHOW_PHONETIC ? show_phonetic_
                                          : show_chinese_;
}

void CStudyDlg::SetupStudyControls() {
  for (auto [button, icon] : {std::pair{new_archive_, IDI_TEXT_PAGE}, {browse_, IDI_OPEN_FOLDER}}) {
    button->SetIcons(icon, 0);
    button->SetStateColor(CIconButton::HotText, kGreen, true);
    button->SetStateColor(CIconButton::NormalText, kBlue, true);
    button->SetStateColor(CIconButton::FocusText, kBlue, true);
    button->SetFaceColor(kWhite);
    button->SetBorderVisible(false, true);
  }
  for (unsigned id : {IDC_SHOW_WORD, IDC_SHOW_PHONETIC, IDC_SHOW_CHINESE}) {
    CIconButton* check = button(id);
    check->SetIcons(IDI_TICKED, IDI_UNTICKED);
    check->SetBorderVisible(false, true);
    check->SetFaceColor(kWhite);
    check->SetChecked(1, true);
  }

  SetUpWordGrid(*grid_, kColumns, kFixedBack, kRowHeight);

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
  if (grid_ == nullptr) return;
  grid_->setGeometry(1, 26, width() - 2, height() - 27);
  SetColumnWidths();
}

void CStudyDlg::SetColumnWidths() {
  // A hidden column gives its width to its empty twin, so the layout never changes.
  const int widths[kStudyColumnCount] = {
      50, show_word_ ? kWordWidth : 0,         show_word_ ? 0 : kWordWidth,
      26, show_phonetic_ ? kPhoneticWidth : 0, show_phonetic_ ? 0 : kPhoneticWidth,
      72, show_chinese_ ? ChineseWidth() : 0,  show_chinese_ ? 0 : ChineseWidth()};
  for (int c = 0; c < kStudyColumnCount; ++c) grid_->SetColumnWidth(c, widths[c]);
}

void CStudyDlg::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutStudyGrid();
}

void CStudyDlg::SetWindowText(const std::string& gbk) {
  window_text_ = gbk;
  setWindowTitle(GbkToQString(gbk));
}

bool CStudyDlg::IsWordRow(int row) const {
  return row > 0 && row < grid_->GetRowCount();
}

void CStudyDlg::LoadArchivePage() {
  const std::string path = archive_.index_path;
  // A refill forgets the highlighted row: its number would name another word, or none.
  selected_row_ = 0;
  if (store_.OpenArchive(archive_, path)) {
    CGridCtrl& grid = *grid_;
    grid.DeleteNonFixedRows();
    grid.SetRowCount(kRecordsPerPage + 1);
    int filled = 0;
    const bool opened =
        store_.ReadPage(archive_, current_page_, [&](const WordRecord& record, int position) {
          if (filled < kRecordsPerPage) FillWordRow(++filled, record, position);
        });
    if (opened) page_total_ = CArchiveStore::PageCount(archive_);
    grid.SetRowCount(filled + 1);
  }
  RefreshStudyStats();
  SetWindowText(std::string(kStudyWindowText) + " - " +
                std::string(FieldText(archive_.header.name)));
}

void CStudyDlg::FillWordRow(int row, const WordRecord& record, int position) {
  CGridCtrl& grid = *grid_;
  grid.SetItemText(row, kPositionColumn, FormatText("%d", position));
  grid.SetItemText(row, kStudyWordColumn, std::string(FieldText(record.word)));
  if (record.voice != 0) grid.SetItemText(row, kStudyVoiceColumn, "Y");
  grid.SetItemText(row, kStudyPhoneticColumn, std::string(FieldText(record.phonetic)));
  grid.SetItemText(row, kStudyChineseColumn, ExplanationOnOneLine(FieldText(record.explanation)));

  grid.SetItemData(row, kStudyWordColumn, record.offset);
  grid.SetItemData(row, kPositionColumn, record.word_id);
  grid.SetItemData(row, kStudyVoiceColumn, record.voice);
  grid.SetItemData(row, kLearnedColumn, record.learned);
  grid.SetItemData(row, kStudyPhoneticColumn, record.hard);

  grid.SetItemFgColour(row, kStudyWordColumn, record.hard != 0 ? kRed : kNavy);
  grid.SetItemText(row, kLearnedColumn, record.learned != 0 ? kLearnedText : kUnlearnedText);
  grid.SetItemFgColour(row, kLearnedColumn, record.learned != 0 ? kDarkGreen : kRed);

  LOGFONT font = grid.GetItemFont(row, kPositionColumn);
  SetFace(font, "Fixedsys");
  grid.SetItemFont(row, kStudyWordColumn, font);
  SetFace(font, kPhoneticFontFace);
  grid.SetItemFont(row, kStudyPhoneticColumn, font);
  grid.SetRowHeight(row, kRowHeight);
}

void CStudyDlg::ShowHardWords() {
  page_selector_->clear();
  selected_row_ = 0;
  // The list shows at most kMaxHardWords rows; the archive's own count stays what the store
  // counted, as every later mark saves it.
  StudyArchive listed = archive_;
  const int rows = std::clamp(archive_.header.hard_count, 0, kMaxHardWords);
  listed.header.hard_count = rows;
  CGridCtrl& grid = *grid_;
  grid.DeleteNonFixedRows();
  grid.SetRowCount(rows + 1);
  int filled = 0;
  store_.ReadHardWords(listed, [&](const WordRecord& record, int position) {
    if (filled < rows) FillWordRow(++filled, record, position);
  });
  grid.SetRowCount(filled + 1);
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
  CArchiveDlg dialog(this, store_, chosen, expanded);
  const int result =
      options_.run_archive_dialog ? options_.run_archive_dialog(dialog) : dialog.exec();
  if (result != QDialog::Accepted) return;
  // The chosen archive replaces the open one only once it has opened: an index that went away
  // after the list was filled, or cannot be read, leaves the view on what it showed.
  StudyArchive opened;
  if (!store_.OpenArchive(opened, chosen.index_path)) {
    ShowMessageBox(FormatText(kOpenFailedText, chosen.name.c_str()), kOpenFailedCaption,
                   MB_OK | MB_ICONINFORMATION);
    return;
  }
  archive_ = opened;
  current_page_ = 0;
  page_total_ = 0;
  hard_only_ = false;  // a newly opened archive shows its first page, not a hard-words list
  LoadArchivePage();
}

void CStudyDlg::ToggleColumn(unsigned button_id) {
  bool& shown = button_id == IDC_SHOW_WORD       ? show_word_
                : button_id == IDC_SHOW_PHONETIC ? show_phonetic_
                                                 : show_chinese_;
  shown = !shown;
  SetColumnWidths();
  grid_->Invalidate();
}

void CStudyDlg::PaintRow(int row, COLORREF colour) {
  for (int c = kStudyWordColumn; c < kStudyColumnCount; ++c) grid_->SetItemBkColour(row, c, colour);
}

void CStudyDlg::HighlightRow(int row) {
  if (row <= 0) return;
  if (IsWordRow(selected_row_)) PaintRow(selected_row_, kWhite);
  selected_row_ = row;
  PaintRow(row, kHighlight);
  grid_->Invalidate();
}

void CStudyDlg::ShowPopupMenu(int row) {
  if (row == 0) return;  // the header
  HighlightRow(row);
  if (!IsWordRow(selected_row_)) return;
  // A click outside the cells (row -1) leaves the highlight: the menu then concerns the
  // highlighted row, its states and its commands alike.
  const int word = selected_row_;
  CPopupMenu menu(LoadMenuPopup(IDR_MENUS, 1));
  menu.EnableItem(ID_STUDY_SPEAK, grid_->GetItemData(word, kStudyVoiceColumn) != 0);
  menu.EnableItem(ID_STUDY_HARD_ONLY, archive_.header.hard_count != 0 || hard_only_);
  menu.CheckItem(ID_STUDY_HARD_ONLY, hard_only_);
  menu.CheckItem(ID_STUDY_MARK_HARD, grid_->GetItemData(word, kStudyPhoneticColumn) != 0);
  menu.CheckItem(ID_STUDY_MARK_LEARNED, grid_->GetItemData(word, kLearnedColumn) != 0);
  OnMenuCommand(menu.Track(QCursor::pos()));
}

void CStudyDlg::SpeakSelected() {
  if (IsWordRow(selected_row_) && options_.speak) {
    options_.speak(static_cast<int>(grid_->GetItemData(selected_row_, kPositionColumn)));
  }
}

void CStudyDlg::ToggleLearned() {
  const int row = selected_row_;
  if (!IsWordRow(row)) return;
  const bool learned = grid_->GetItemData(row, kLearnedColumn) != 0;
  const int offset = static_cast<int>(grid_->GetItemData(row, kStudyWordColumn));
  // The row changes only once the mark is on disk: a mark that could not be stored must not
  // show as stored.
  if (store_.SetLearned(archive_, offset, learned ? 0 : 1)) {
    grid_->SetItemText(row, kLearnedColumn, learned ? kUnlearnedText : kLearnedText);
    grid_->SetItemFgColour(row, kLearnedColumn, learned ? kRed : kDarkGreen);
    grid_->SetItemData(row, kLearnedColumn, learned ? 0 : 1);
    grid_->RedrawCell(row, kLearnedColumn);
  }
  RefreshStudyStats();
}

void CStudyDlg::ToggleHard() {
  const int row = selected_row_;
  if (!IsWordRow(row)) return;
  const bool hard = grid_->GetItemData(row, kStudyPhoneticColumn) != 0;
  const int offset = static_cast<int>(grid_->GetItemData(row, kStudyWordColumn));
  if (store_.SetHard(archive_, offset, hard ? 0 : 1)) {
    grid_->SetItemFgColour(row, kStudyWordColumn, hard ? kNavy : kRed);
    grid_->SetItemData(row, kStudyPhoneticColumn, hard ? 0 : 1);
    grid_->RedrawCell(row, kStudyWordColumn);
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
