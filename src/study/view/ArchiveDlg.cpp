/*
 * Archive manager dialog: it lists the store's archives and lets the learner choose, create,
 * delete or export one to Anki. The constructor places fixed widgets in dialog units, connects the
 * buttons and then OnInitDialog fills the category box and the list. entries_ runs parallel to the
 * list's rows, and SelectedEntry maps the current row back to its ArchiveEntry. An export runs on
 * a worker thread while a nested event loop keeps the windows answering, and the exporting_ flag
 * turns every other action, Escape and closing into no-ops until it ends. chosen_ is written only
 * when an archive is chosen, just before accept.
 */
#include "study/view/ArchiveDlg.h"

#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFutureWatcher>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <memory>

#include "controls/DialogFont.h"
#include "platform/desktop/DialogUnits.h"
#include "platform/desktop/MessageBox.h"
#include "platform/raster/GbkQt.h"
#include "platform/text/Gbk.h"
#include "platform/text/Utf8.h"

namespace vocabrix {
namespace {

// Converted to pixels by DialogUnitsToX/Y; the height includes the creation panel, which
// ResizeForPanel cuts off when it is hidden.
constexpr int kDialogWidth = 288;  // dialog units
constexpr int kDialogHeight = 207;

struct ListColumn {
  const char* header;
  int width;
};
// Widths are in pixels via setColumnWidth. The last, zero-wide column has no header; the list's
// kArchivePathColumn holds the file name and is hidden.
constexpr ListColumn kListColumns[] = {
    {"", 20}, {"学习名称", 150}, {"学习类别", 120}, {"日期", 120}, {"", 0}};

QPushButton* MakeButton(QWidget* parent, const char* caption, QRect units) {
  auto* button = new QPushButton(GbkToQString(caption), parent);
  button->setGeometry(units);
  button->setAutoDefault(false);  // Enter presses no button
  return button;
}

QLabel* MakeLabel(QWidget* parent, const char* caption, QRect units) {
  auto* label = new QLabel(GbkToQString(caption), parent);
  label->setGeometry(units);
  return label;
}

}  // namespace

// `chosen` is the caller's entry, written only by OnChoose. `expanded` says whether the creation
// panel starts shown.
CArchiveDlg::CArchiveDlg(QWidget* owner, CArchiveStore& store, ArchiveEntry& chosen, bool expanded,
                         Options options)
    : QDialog(owner),
      store_(store),
      chosen_(chosen),
      options_(std::move(options)),
      expanded_(expanded) {
  setWindowTitle(GbkToQString("学习档案"));
  setFont(QtFont(DialogFont()));
  setFixedSize(DialogUnitsToX(kDialogWidth), DialogUnitsToY(kDialogHeight));

  list_ = new QTreeWidget(this);
  list_->setGeometry(DialogUnitsRect(0, 0, 288, 96));
  // The row moved 20 units to the left, its spacing kept, to make room for the export button
  // at its end ("导出到Anki" does not fit 38 units).
  choose_ = MakeButton(this, "选定档案", DialogUnitsRect(20, 104, 44, 18));
  new_archive_ = MakeButton(this, "新建档案", DialogUnitsRect(74, 104, 44, 18));
  delete_ = MakeButton(this, "删除档案", DialogUnitsRect(128, 104, 44, 18));
  close_ = MakeButton(this, "关闭", DialogUnitsRect(182, 104, 44, 18));
  export_ = MakeButton(this, kExportAnkiText, DialogUnitsRect(232, 104, 52, 18));
  MakeLabel(this, "学习主题", DialogUnitsRect(10, 140, 32, 12));
  theme_box_ = new QLineEdit(this);
  theme_box_->setGeometry(DialogUnitsRect(56, 138, 154, 14));
  MakeLabel(this, "学习类别", DialogUnitsRect(10, 162, 34, 12));
  category_box_ = new QComboBox(this);
  category_box_->setGeometry(DialogUnitsRect(56, 162, 154, 14));  // the closed box
  MakeLabel(this, "顺序", DialogUnitsRect(25, 186, 18, 12));
  alphabetical_ = new QRadioButton(GbkToQString("按字母顺序学习"), this);
  alphabetical_->setGeometry(DialogUnitsRect(56, 184, 70, 14));
  shuffled_ = new QRadioButton(GbkToQString("全部打乱顺序学习"), this);
  shuffled_->setGeometry(DialogUnitsRect(132, 183, 80, 15));
  add_ = MakeButton(this, kAddText, DialogUnitsRect(222, 148, 60, 18));

  connect(choose_, &QPushButton::clicked, this, &CArchiveDlg::OnChoose);
  connect(new_archive_, &QPushButton::clicked, this, &CArchiveDlg::OnToggleCreationPanel);
  connect(delete_, &QPushButton::clicked, this, &CArchiveDlg::OnDelete);
  connect(close_, &QPushButton::clicked, this, &QDialog::reject);
  connect(add_, &QPushButton::clicked, this, &CArchiveDlg::OnAdd);
  connect(export_, &QPushButton::clicked, this, &CArchiveDlg::OnExportAnki);
  // A double click chooses the same way as the 选定档案 button.
  connect(list_, &QTreeWidget::doubleClicked, this, &CArchiveDlg::OnChoose);
  // Disabled without an export function; OnExportAnki checks again, since Enter can click() a
  // focused button.
  export_->setEnabled(static_cast<bool>(options_.export_package));
  // Runs last, once every widget it touches exists.
  OnInitDialog();
}

CArchiveDlg::~CArchiveDlg() = default;

QRadioButton& CArchiveDlg::order_button(ArchiveOrder order) const {
  return order == ArchiveOrder::Alphabetical ? *alphabetical_ : *shuffled_;
}

// Maps control ids to buttons; any other id gives the add button.
QPushButton& CArchiveDlg::button(int id) const {
  switch (id) {
    case IDC_CHOOSE_ARCHIVE:
      return *choose_;
    case IDC_NEW_ARCHIVE:
      return *new_archive_;
    case IDC_DELETE_ARCHIVE:
      return *delete_;
    case IDC_CLOSE_ARCHIVES:
      return *close_;
    case IDC_EXPORT_ANKI:
      return *export_;
    default:
      return *add_;
  }
}

void CArchiveDlg::OnInitDialog() {
  // The box lists categories 1 to kCategoryCount-1, so box index i stands for category i+1, which
  // OnAdd relies on.
  for (int id = 1; id < kCategoryCount; ++id) {
    category_box_->addItem(GbkToQString(CategoryName(id)));
  }
  category_box_->setCurrentIndex(0);

  list_->setColumnCount(static_cast<int>(std::size(kListColumns)));
  QStringList headers;
  for (const ListColumn& column : kListColumns) headers << GbkToQString(column.header);
  list_->setHeaderLabels(headers);
  list_->header()->setMinimumSectionSize(0);
  list_->header()->setStretchLastSection(false);
  list_->header()->setSectionsMovable(false);
  for (int c = 0; c < static_cast<int>(std::size(kListColumns)); ++c) {
    list_->setColumnWidth(c, kListColumns[c].width);
  }
  list_->setColumnHidden(kArchivePathColumn, true);
  list_->setRootIsDecorated(false);
  list_->setItemsExpandable(false);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);  // full-row selection
  list_->setAllColumnsShowFocus(true);

  order_ = ArchiveOrder::Alphabetical;
  alphabetical_->setChecked(true);
  theme_box_->clear();
  // The dialog was sized with the panel, so an unexpanded dialog loses kCreationPanelHeight once
  // here.
  if (!expanded_) ResizeForPanel(false);
  FillArchiveList();
}

void CArchiveDlg::FillArchiveList() {
  // entries_ is refilled in row order, so a top-level row index is also its index in entries_.
  list_->clear();
  entries_.clear();
  for (const ArchiveEntry& entry : store_.ListArchives()) AppendEntry(entry);
}

void CArchiveDlg::AppendEntry(const ArchiveEntry& entry) {
  entries_.push_back(entry);
  auto* item = new QTreeWidgetItem(list_);
  item->setText(1, GbkToQString(entry.name));
  item->setText(2, GbkToQString(CategoryName(entry.category)));
  item->setText(3, GbkToQString(entry.created));
  // The file name is the file system's bytes (UTF-8 here, GBK in an archive unpacked from a
  // Windows zip), not the program's GBK text: shown for reading only.
  const std::string& path = entry.index_path;
  const QString file_name = QString::fromStdString(
      Utf8WithByteEscapes(std::string_view(path).substr(path.rfind('/') + 1)));
  item->setText(kArchivePathColumn, file_name);
  // The hidden name column becomes a tooltip on each visible column except the first.
  for (int column = 1; column < kArchivePathColumn; ++column) item->setToolTip(column, file_name);
}

const ArchiveEntry* CArchiveDlg::SelectedEntry() const {
  QTreeWidgetItem* item = list_->currentItem();
  // A current item can exist without being selected, which counts as no choice.
  if (item == nullptr || !item->isSelected()) return nullptr;
  const int row = list_->indexOfTopLevelItem(item);
  return row >= 0 && row < static_cast<int>(entries_.size()) ? &entries_[row] : nullptr;
}

void CArchiveDlg::ResizeForPanel(bool show) {
  // Adds or takes away kCreationPanelHeight from the current height, so calls must alternate with
  // expanded_; two hides in a row would shrink the dialog twice.
  const int height = this->height() + (show ? kCreationPanelHeight : -kCreationPanelHeight);
  setFixedSize(width(), height);
}

void CArchiveDlg::OnToggleCreationPanel() {
  if (exporting_) return;
  expanded_ = !expanded_;
  ResizeForPanel(expanded_);
}

void CArchiveDlg::OnAdd() {
  if (exporting_) return;
  std::size_t dropped = 0;
  // `dropped` counts characters that GBK cannot hold.
  const std::string theme = QStringToGbk(theme_box_->text(), &dropped);
  // The order is read before validation, so it is kept even when the theme is refused.
  order_ = shuffled_->isChecked() ? ArchiveOrder::Shuffled : ArchiveOrder::Alphabetical;
  // A theme is stored in GBK: one that would lose characters (an emoji, say) is refused rather
  // than saved shorter than typed.
  if (dropped != 0) {
    ShowMessageBox(kThemeCharactersText, kErrorCaption, MB_OK | MB_ICONINFORMATION);
    return;
  }
  if (!IsThemeLengthValid(theme)) {
    ShowMessageBox(kThemeLengthText, kErrorCaption, MB_OK | MB_ICONINFORMATION);
    return;
  }
  const int index = category_box_->currentIndex();
  // Index -1 (no selection) gives category 0; index 3 gives category 4; indexes past 9 are ignored
  // silently.
  if (index > 9) return;
  const int category = index < 0 ? 0 : index + 1;

  // CreateArchive runs on this thread, so the button is repainted at once to show the working text
  // before the wait.
  add_->setEnabled(false);
  add_->setText(GbkToQString(kWorkingText));
  add_->repaint();
  ArchiveEntry entry;
  const bool created = store_.CreateArchive(theme, category, order_, entry);
  add_->setEnabled(true);
  add_->setText(GbkToQString(kAddText));
  if (!created) {
    ShowMessageBox(kCreateFailedText, kErrorCaption, MB_OK | MB_ICONINFORMATION);
    return;
  }
  // The new row is appended at the end rather than the list being reread, keeping entries_ and the
  // rows in step.
  AppendEntry(entry);
  // A successful add folds the panel away; the theme box keeps its text.
  if (expanded_) {
    expanded_ = false;
    ResizeForPanel(false);
  }
}

void CArchiveDlg::OnDelete() {
  if (exporting_) return;
  // The question comes before the selection check, so answering yes with nothing selected does
  // nothing. DeleteArchive's result is not checked; the refill shows whatever remains.
  if (ShowMessageBox(kDeleteQuestionText, kQuestionCaption, MB_YESNO) != IDYES) return;
  const ArchiveEntry* entry = SelectedEntry();
  if (entry == nullptr) return;
  store_.DeleteArchive(entry->index_path);
  FillArchiveList();
}

void CArchiveDlg::OnChoose() {
  if (exporting_) return;
  const ArchiveEntry* entry = SelectedEntry();
  if (entry == nullptr) return;
  chosen_ = *entry;
  accept();
}

void CArchiveDlg::OnExportAnki() {
  if (exporting_ || !options_.export_package) return;
  const ArchiveEntry* entry = SelectedEntry();
  if (entry == nullptr) {
    ShowMessageBox(kExportChooseText, kExportCaption, MB_OK | MB_ICONINFORMATION);
    return;
  }
  StudyArchive archive;
  // Opening may rewrite the header with recounted marks before the export reads it.
  if (!store_.OpenArchive(archive, entry->index_path)) {
    ShowMessageBox(kExportOpenFailedText, kErrorCaption, MB_OK | MB_ICONINFORMATION);
    return;
  }
  // The theme names the file; a '/' in it would name a folder.
  QString theme = GbkToQString(FieldText(archive.header.name));
  theme.replace(QLatin1Char('/'), QLatin1Char('_'));
  // Without a start folder, or with an empty one, the save dialog starts in the home folder.
  const std::string start = options_.start_folder ? options_.start_folder() : std::string();
  const QString folder =
      start.empty() ? QDir::homePath() : QFile::decodeName(QByteArray::fromStdString(start));
  const QString suggested = folder + QLatin1Char('/') + theme + QStringLiteral(".apkg");
  const QString chosen = options_.choose_file ? options_.choose_file(this, suggested)
                                              : QFileDialog::getSaveFileName(
                                                    this, GbkToQString(kExportCaption), suggested,
                                                    GbkToQString("Anki卡片包 (*.apkg)"));
  if (chosen.isEmpty()) return;
  // encodeName turns the chosen name into the file system's local bytes.
  const std::string path = QFile::encodeName(chosen).toStdString();
  const ExportEnd end = RunExport(archive, path);
  if (end.written) {
    // The folder is kept only after a written export; "/x.apkg" keeps "/", and a path without '/'
    // keeps nothing.
    if (const std::size_t slash = path.rfind('/'); options_.keep_folder && slash != path.npos) {
      options_.keep_folder(slash == 0 ? "/" : path.substr(0, slash));
    }
    ShowMessageBox(kExportDoneText, kExportCaption, MB_OK | MB_ICONINFORMATION);
  } else if (!end.failure.empty()) {
    ShowMessageBox(end.failure, kErrorCaption, MB_OK | MB_ICONINFORMATION);
  }
}

// Runs options_.export_package on a pool thread with copies of the archive and the path and a
// reference to the store, spinning a local event loop until it returns; the window-modal progress
// dialog and the shared state outlive the worker because this function waits for it.
CArchiveDlg::ExportEnd CArchiveDlg::RunExport(const StudyArchive& archive,
                                              const std::string& out_path) {
  // What the worker and this thread share: the learner's cancel, and how far the export is,
  // with at most one report on its way here at a time.
  struct Shared {
    std::atomic<bool> cancelled{false};
    std::atomic<int> done{0};
    std::atomic<int> total{0};
    std::atomic<bool> posted{false};
    bool showing = false;  // this thread's: inside setValue, which may run the events itself
  };
  const auto shared = std::make_shared<Shared>();
  QProgressDialog progress(GbkToQString(kExportProgressText), GbkToQString("取消"), 0, 100, this);
  progress.setWindowTitle(GbkToQString(kExportCaption));
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(500);  // shown only for an archive that takes a while
  connect(&progress, &QProgressDialog::canceled, this, [shared] { shared->cancelled = true; });
  QProgressDialog* shown = &progress;  // outlives the worker: this function waits for its end
  // Called on the worker thread: it stores the newest numbers and posts at most one queued update
  // at a time. Its result tells the worker whether to go on, false after a cancel.
  const ExportProgress report = [shared, shown](int done, int total) {
    shared->done = done;
    shared->total = total;
    // Only the first report since the last delivery posts; later ones only overwrite done and
    // total, so the delivered update shows the newest figures.
    if (!shared->posted.exchange(true)) {
      QMetaObject::invokeMethod(
          shown,
          [shared, shown] {
            // Cleared before reading, so a report arriving during this update posts another.
            shared->posted = false;
            // A cancelled dialog stays hidden; a report arriving inside setValue waits for
            // the next.
            if (shared->cancelled || shared->showing) return;
            shared->showing = true;
            shown->setMaximum(shared->total);
            shown->setValue(shared->done);
            shared->showing = false;
          },
          Qt::QueuedConnection);
    }
    return !shared->cancelled;
  };

  // From here, buttons, Enter, Escape and reject do nothing, so the dialog cannot close or start
  // work while the worker runs.
  exporting_ = true;
  QFutureWatcher<ExportEnd> watcher;
  QEventLoop loop;
  // Connected before setFuture, so a job that finishes at once still ends the loop.
  connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
  watcher.setFuture(
      QtConcurrent::run([write = options_.export_package, &store = store_, archive, out_path,
                         report] { return write(store, archive, out_path, report); }));
  loop.exec();  // the windows go on answering meanwhile
  exporting_ = false;
  // Hides the progress dialog, which the loop may have left showing.
  progress.reset();
  // The watcher has finished, so the result is ready without blocking.
  return watcher.result();
}

// Escape, 关闭 and keyPressEvent all end here, so none closes the dialog during an export.
void CArchiveDlg::reject() {
  if (!exporting_) QDialog::reject();
}

void CArchiveDlg::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      event->accept();
      reject();  // as 关闭
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      event->accept();
      // A button with the focus is pressed; in the theme box Enter adds the archive typed;
      // anywhere else it chooses the selected archive, as 选定档案.
      if (auto* focused = qobject_cast<QPushButton*>(focusWidget())) {
        focused->click();
      } else if (focusWidget() == theme_box_) {
        add_->click();
      } else {
        choose_->click();
      }
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

}  // namespace vocabrix
