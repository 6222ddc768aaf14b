#include "shell/ProgramWindow.h"

#include <ctime>
#include <functional>
#include <memory>

#include "anki/AnkiExport.h"
#include "app/SpeakWord.h"
#include "library/view/WordLibDlg.h"
#include "program/Speak.h"
#include "review/view/ReviewDlg.h"
#include "study/view/StudyDlg.h"

namespace vocabrix {
namespace {

// The study view's review: the review window, which takes the daily number of new words the
// learner last set in it.
std::function<bool(QWidget*, const CArchiveStore&, const StudyArchive&)> ReviewWindow(
    const DictConnection* db, const std::function<void(int)>& speak) {
  auto new_per_day = std::make_shared<int>(review::kDefaultNewPerDay);
  return [db, speak, new_per_day](QWidget* parent, const CArchiveStore& store,
                                  const StudyArchive& archive) {
    review::CReviewDlg dialog(parent, store, archive,
                              {.db = db, .speak = speak, .clock = {}, .new_per_day = *new_per_day});
    if (!dialog.Open()) return false;
    dialog.exec();
    *new_per_day = dialog.new_per_day();
    return true;
  };
}

constexpr char kExportNoDictionaryText[] = "导出到Anki失败: 无法打开词库!";

// The archive manager's export: an Anki package with the recordings of the program directory's
// voice library. It runs on a worker thread, so it reads the dictionary through a connection of
// its own (the program's belongs to the window's thread).
CArchiveDlg::ExportPackage AnkiExport(const std::string& program_dir) {
  return [program_dir](const CArchiveStore& store, const StudyArchive& archive,
                       const std::string& out_path, const CArchiveDlg::ExportProgress& progress) {
    DictConnection db;
    if (!OpenDictionary(db, program_dir + kDictionaryFileName)) {
      CloseDictionary(db);
      return CArchiveDlg::ExportEnd{.written = false, .failure = kExportNoDictionaryText};
    }
    anki::ExportFailure failure;
    const anki::ExportStatus status =
        anki::ExportAnkiPackage(store, db, program_dir + kVoiceFileName, archive, out_path,
                                std::time(nullptr), progress, nullptr, &failure);
    CloseDictionary(db);
    return CArchiveDlg::ExportEnd{.written = status == anki::ExportStatus::kOk,
                                  .failure = anki::ExportFailureText(status, failure)};
  };
}

}  // namespace

CMainDlg::Options ProgramWindowOptions(const DictConnection& db, CVoicePlayer& player,
                                       const std::string& program_dir,
                                       const std::string& study_home) {
  const DictConnection* connection = &db;
  const std::function<void(int)> speak = [connection, &player, program_dir](int word_id) {
    SpeakWord(player, *connection, program_dir, word_id);
  };
  CMainDlg::Options options;
  options.program_dir = program_dir;
  options.player = &player;
  options.make_word_library = [connection, speak](QWidget* parent) {
    return new CWordLibDlg(parent, {.db = connection, .speak = speak});
  };
  options.make_study = [connection, speak, study_home, program_dir](QWidget* parent) {
    return new CStudyDlg(
        parent, {.db = connection,
                 .study_home = study_home,
                 .speak = speak,
                 .run_archive_dialog = {},
                 .archive_manager = {.choose_file = {}, .export_package = AnkiExport(program_dir)},
                 .review = ReviewWindow(connection, speak)});
  };
  // Off until the learner turns it on in the settings.
  options.reminder.study_home = study_home;
  options.open_review = [](QWidget* study_view, const std::string& index_path,
                           const std::string& theme) {
    if (auto* study = dynamic_cast<CStudyDlg*>(study_view)) study->ReviewArchive(index_path, theme);
  };
  return options;
}

}  // namespace vocabrix
