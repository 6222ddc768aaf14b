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
// "导出到Anki" saves the selected archive as an Anki package (anki/AnkiExport.h) where the
// learner chooses in a file dialog (by default "<theme>.apkg" in the home folder), with a
// cancellable progress dialog while a large archive is written; a failure is told in Chinese
// (what stands at the name chosen when it is no regular file, why the folder takes no file)
// and leaves no file behind, and anything but a regular file at that name stays as it was.
#pragma once

#include <cstdint>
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
  struct Options {
    // Asks where to save a package, starting at `suggested`; an empty answer cancels. Empty:
    // QFileDialog's save dialog.
    std::function<QString(QWidget* parent, const QString& suggested)> choose_file;
    std::string voice_file;               // empty: voclib.dat in the program directory
    std::function<std::int64_t()> clock;  // empty: the system time
  };

  CArchiveDlg(QWidget* owner, CArchiveStore& store, ArchiveEntry& chosen, bool expanded,
              Options options = {});
  ~CArchiveDlg() override;

  // The commands of the buttons.
  void OnToggleCreationPanel();
  void OnAdd();
  void OnDelete();
  void OnChoose();
  void OnExportAnki();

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

  CArchiveStore& store_;
  ArchiveEntry& chosen_;
  Options options_;
  std::vector<ArchiveEntry> entries_;
  bool expanded_;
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
