// The study pages as the learner drives them, each up to the pixels: creating an archive of the
// largest category in the archive manager (from the button to its row in the list), loading a
// page of 200 words into the study view's grid, and a mark from the menu command to the row
// repainted and the statistics updated.
//
// The dictionary: the real one when VOCABRIX_BENCH_PROGRAM_DIR names a program directory that
// holds it (and the phonetic font); otherwise a generated one of 25,000 words. The archives are
// written to a temporary study folder.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>
#include <QWidget>

#include "BenchApp.h"
#include "BenchDictionary.h"
#include "program/PhoneticFont.h"
#include "resources/Menus.h"
#include "study/view/ArchiveDlg.h"
#include "study/view/StudyDlg.h"

namespace vocabrix::bench {
namespace {

constexpr int kGre = 6;  // the largest category

struct StudyBench {
  StudyBench() {
    EnsureGuiApp();
    std::string real_dir;
    db = &RealOrSharedDictionary(real_dir);
    if (!real_dir.empty()) LoadPhoneticFont(real_dir);
    program_dir = std::filesystem::temp_directory_path() /
                  ("vocabrix-study-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(program_dir / "study");
    window = std::make_unique<QWidget>();
    window->resize(708, 544);
    view = new CStudyDlg(window.get(), {.db = db,
                                        .study_home = program_dir.string() + "/",
                                        .speak = {},
                                        .run_archive_dialog = {},
                                        .archive_manager = {},
                                        .review = {},
                                        .reopen_archive = {},
                                        .keep_archive = {}});
    view->setGeometry(0, 0, 708, 544);
    window->show();
    QApplication::processEvents();
  }
  ~StudyBench() {
    window.reset();
    std::filesystem::remove_all(program_dir);
  }
  CArchiveStore& store() { return const_cast<CArchiveStore&>(view->store()); }
  // Opens an archive of the largest category in the view, as the manager's choice would.
  void OpenGreArchive() {
    if (!view->archive().index_path.empty()) return;
    ArchiveEntry entry;
    store().CreateArchive("GRE", kGre, ArchiveOrder::Alphabetical, entry);
    // What the view does with the manager's choice, here directly.
    const_cast<StudyArchive&>(view->archive()).index_path = entry.index_path;
    view->LoadArchivePage();
    QApplication::processEvents();
  }

  const DictConnection* db = nullptr;
  std::filesystem::path program_dir;
  std::unique_ptr<QWidget> window;  // made once the application exists
  CStudyDlg* view = nullptr;
};

StudyBench& Bench() {
  static StudyBench bench;
  return bench;
}

// "添加" in the manager with the largest category: the query, both files written, the row
// appended, the panel hidden and the dialog painted.
void BM_CreateLargestArchive(benchmark::State& state) {
  StudyBench& b = Bench();
  ArchiveEntry chosen;
  for (auto _ : state) {
    state.PauseTiming();
    auto dialog = std::make_unique<CArchiveDlg>(b.view, b.store(), chosen, true);
    dialog->show();
    dialog->theme_box().setText(QStringLiteral("GRE"));
    dialog->category_box().setCurrentIndex(kGre - 1);
    QApplication::processEvents();
    state.ResumeTiming();
    dialog->OnAdd();
    QApplication::processEvents();
    state.PauseTiming();
    b.store().DeleteArchive(dialog->entries().back().index_path);
    dialog.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CreateLargestArchive)->Unit(benchmark::kMillisecond);

// The page selector's choice: the archive opened, 200 records read into the grid, painted.
void BM_LoadPage(benchmark::State& state) {
  StudyBench& b = Bench();
  b.OpenGreArchive();
  int page = 0;
  for (auto _ : state) {
    b.view->SelectPage(page++ % 2);
    QApplication::processEvents();
  }
  state.SetLabel(std::to_string(b.view->page_total()) + " pages");
}
BENCHMARK(BM_LoadPage)->Unit(benchmark::kMillisecond);

// "标记为【已学习】" from the menu: the byte and the header written, the cell and the statistics
// repainted. Each iteration toggles the mark, so the archive ends as it began.
void BM_MarkLearned(benchmark::State& state) {
  StudyBench& b = Bench();
  b.OpenGreArchive();
  b.view->HighlightRow(5);
  QApplication::processEvents();
  for (auto _ : state) {
    b.view->OnMenuCommand(ID_STUDY_MARK_LEARNED);
    QApplication::processEvents();
  }
}
BENCHMARK(BM_MarkLearned)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vocabrix::bench
