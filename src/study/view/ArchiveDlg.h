// CArchiveDlg: the study archive manager, a modal dialog. It lists the archives of the study
// folder, creates one from a category (theme, category, alphabetical or shuffled order), deletes
// one after asking, and chooses one for the study view: the chosen archive's entry is written to
// the entry the owner gave, and the dialog ends with Accepted. Whether the chosen archive can be
// opened is the owner's to find out.
//
// Contract. The store and the entry that receives the choice come from the owner and must
// outlive the dialog. The dialog keeps the listed entries itself, row for row: index paths stay
// the file system's bytes from the listing to the store (a name in another encoding than UTF-8
// is shown with its stray bytes as \xNN, in the row's tooltip and hidden path column, and is
// never read back from the list). Creation runs on the user-interface thread while the "添加"
// button reads "正在处理..."; the learner is told when a theme has the wrong length, holds a
// character GBK cannot store, or a creation fails, and a failed deletion shows as the archive still
// listed. Escape closes the dialog as "关闭" does; Enter presses the focused button, adds the
// archive typed in the theme box, and elsewhere chooses the selected archive as "选定档案" does.
// With `expanded` false the creation panel is hidden (the window 120 pixels shorter) until
// "新建档案" shows it.
//
// "导出到Anki" saves the selected archive as an Anki package where the learner chooses in a file
// dialog (by default "<theme>.apkg" in the folder of the last export, else in the home folder),
// through the export the owner gives (Options::export_package; the program's is
// anki/AnkiExport.h, wired in by the shell). The export runs on a worker thread while the dialog
// stays responsive behind a window-modal, cancellable progress dialog (shown once it has taken
// half a second); the dialog's buttons do nothing and it cannot be closed until the export has
// ended. A cancel reaches the export at its next progress report. The failure the export names is
// told in a message box; a cancel tells nothing. The export's contract keeps anything at the name
// chosen as it was on failure.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QString>

#include <QDialog>

#include "study/ArchiveStore.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace vocabrix {

// Control ids of the dialog.
inline constexpr int IDC_ARCHIVE_LIST = 1036;
inline constexpr int IDC_CHOOSE_ARCHIVE = 1039;
inline constexpr int IDC_NEW_ARCHIVE = 1037;
inline constexpr int IDC_DELETE_ARCHIVE = 1038;
inline constexpr int IDC_CLOSE_ARCHIVES = 1040;
inline constexpr int IDC_THEME = 1030;
inline constexpr int IDC_CATEGORY_BOX = 1029;
inline constexpr int IDC_ORDER_ALPHABETICAL = 1031;
inline constexpr int IDC_ORDER_SHUFFLED = 1032;
inline constexpr int IDC_ADD_ARCHIVE = 1033;
inline constexpr int IDC_EXPORT_ANKI = 1041;

// The list's hidden column, showing each archive's index file name.
inline constexpr int kArchivePathColumn = 4;
// How much taller the dialog is with its creation panel.
inline constexpr int kCreationPanelHeight = 120;

inline constexpr char kThemeLengthText[] = "学习主题不正确!";
inline constexpr char kThemeCharactersText[] =
    "学习主题中有无法保存的字符(如表情符号), 请换一个主题!";
inline constexpr char kCreateFailedText[] = "创建档案失败";
inline constexpr char kDeleteQuestionText[] = "你确定要删除该档案么?";
inline constexpr char kErrorCaption[] = "错误提示";
inline constexpr char kQuestionCaption[] = "操作提示";
inline constexpr char kAddText[] = "添加";
inline constexpr char kWorkingText[] = "正在处理...";
inline constexpr char kExportAnkiText[] = "导出到Anki";
inline constexpr char kExportCaption[] = "导出到Anki";
inline constexpr char kExportChooseText[] = "请先在列表中选择要导出的档案!";
inline constexpr char kExportOpenFailedText[] = "无法打开该档案, 不能导出!";
inline constexpr char kExportProgressText[] = "正在导出到Anki...";
inline constexpr char kExportDoneText[] = "导出完成!";

class CArchiveDlg : public QDialog {
 public:
  // How an export ended: written, or not with the learner's message (GBK) why; not written
  // without a message is a cancel.
  struct ExportEnd {
    bool written = false;
    std::string failure;
  };
  // Told how far the export is (`done` of `total`); false once the learner has cancelled.
  using ExportProgress = std::function<bool(int done, int total)>;
  // Writes `archive`, which `store` has opened, as a package where `out_path` (the file
  // system's bytes) leads. Called on a worker thread, one export at a time.
  using ExportPackage =
      std::function<ExportEnd(const CArchiveStore& store, const StudyArchive& archive,
                              const std::string& out_path, const ExportProgress& progress)>;

  struct Options {
    // Asks where to save a package, starting at `suggested`; an empty answer cancels. Empty:
    // QFileDialog's save dialog.
    std::function<QString(QWidget* parent, const QString& suggested)> choose_file;
    // The folder the export's file dialog starts in (empty: the home folder), and told the
    // folder of every package saved.
    std::function<std::string()> start_folder;
    std::function<void(const std::string& folder)> keep_folder;
    // Empty: the export button is disabled.
    ExportPackage export_package;
  };

  CArchiveDlg(QWidget* owner, CArchiveStore& store, ArchiveEntry& chosen, bool expanded,
              Options options = {});
  ~CArchiveDlg() override;

  // The commands of the buttons. OnExportAnki returns once the export has ended.
  void OnToggleCreationPanel();
  void OnAdd();
  void OnDelete();
  void OnChoose();
  void OnExportAnki();
  // The close button and the caption's close box; nothing while an export runs.
  void reject() override;

  bool expanded() const { return expanded_; }
  ArchiveOrder order() const { return order_; }
  QTreeWidget& archive_list() const { return *list_; }
  QLineEdit& theme_box() const { return *theme_box_; }
  QComboBox& category_box() const { return *category_box_; }
  QRadioButton& order_button(ArchiveOrder order) const;
  QPushButton& button(int id) const;
  // The archives listed, in the list's order.
  const std::vector<ArchiveEntry>& entries() const { return entries_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void OnInitDialog();
  void FillArchiveList();
  void AppendEntry(const ArchiveEntry& entry);
  // Makes the window `kCreationPanelHeight` taller (show) or shorter (hide).
  void ResizeForPanel(bool show);

  // The entry of the selected row, or nullptr when no row is selected.
  const ArchiveEntry* SelectedEntry() const;
  // Runs the export on a worker thread behind the progress dialog until it has ended.
  ExportEnd RunExport(const StudyArchive& archive, const std::string& out_path);

  CArchiveStore& store_;
  ArchiveEntry& chosen_;
  Options options_;
  std::vector<ArchiveEntry> entries_;
  bool expanded_;
  bool exporting_ = false;  // the buttons and the close box wait for the export's end
  ArchiveOrder order_ = ArchiveOrder::Alphabetical;
  QTreeWidget* list_ = nullptr;
  QLineEdit* theme_box_ = nullptr;
  QComboBox* category_box_ = nullptr;
  QRadioButton* alphabetical_ = nullptr;
  QRadioButton* shuffled_ = nullptr;
  QPushButton* choose_ = nullptr;
  QPushButton* new_archive_ = nullptr;
  QPushButton* delete_ = nullptr;
  QPushButton* close_ = nullptr;
  QPushButton* add_ = nullptr;
  QPushButton* export_ = nullptr;
};

}  // namespace vocabrix
