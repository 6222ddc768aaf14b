#include "shell/ProgramWindow.h"

#include <atomic>
#include <cerrno>
#include <ctime>
#include <functional>
#include <memory>

#include "anki/AnkiExport.h"
#include "app/SpeakWord.h"
#include "library/view/WordLibDlg.h"
#include "program/Speak.h"
#include "reminder/Reminder.h"
#include "review/view/ReviewDlg.h"
#include "settings/Autostart.h"
#include "settings/view/SettingsDlg.h"
#include "study/view/StudyDlg.h"

namespace vocabrix {
namespace {

// The study view's review: the review window, opening with the daily number of new words, the
// hour review days begin and the size the settings keep, and keeping the number the learner sets
// in it and its size when it closes.
std::function<int(QWidget*, const CArchiveStore&, const StudyArchive&)> ReviewWindow(
    const DictConnection* db, const std::function<void(int)>& speak,
    settings::ProgramSettings* kept) {
  using namespace settings;
  return
      [db, speak, kept](QWidget* parent, const CArchiveStore& store, const StudyArchive& archive) {
        review::CReviewDlg dialog(parent, store, archive,
                                  {.db = db,
                                   .speak = speak,
                                   .clock = {},
                                   .new_per_day = kept->Get(kNewPerDay),
                                   .day_start_hour = kept->Get(kDayStartHour),
                                   .size = kept->Get(kReviewWindowSize)});
        QObject::connect(&dialog, &review::CReviewDlg::newPerDayChanged,
                         [kept](int words) { kept->Set(kNewPerDay, words); });
        if (!dialog.Open()) return errno;
        dialog.exec();
        kept->Set(kReviewWindowSize, dialog.size());
        return 0;
      };
}

// The daily reminder as the settings have it: on or off, its time, and the review day it was
// last shown on, which it keeps there.
ReminderOptions Reminder(settings::ProgramSettings& kept) {
  using namespace settings;
  ReminderOptions reminder;
  reminder.enabled = kept.Get(kReminderEnabled);
  if (const auto time = reminder::ParseReminderTime(kept.Get(kReminderTime))) reminder.time = *time;
  reminder.last_shown = reminder::ParseLocalDate(kept.Get(kReminderLastShown));
  ProgramSettings* store = &kept;
  reminder.store_last_shown = [store](const review::LocalDate& date) {
    store->Set(kReminderLastShown, reminder::LocalDateText(date));
  };
  reminder.day_start_hour = kept.Get(kDayStartHour);
  return reminder;
}

constexpr char kExportNoDictionaryText[] = "导出到Anki失败: 无法打开词库!";

// The archive manager's export: an Anki package with the recordings of the program directory's
// voice library. It runs on a worker thread, so it reads the dictionary through a connection of
// its own (the program's belongs to the window's thread).
// Its days begin at `day_start_hour`, which the window's thread keeps as the settings have it.
CArchiveDlg::ExportPackage AnkiExport(const std::string& program_dir,
                                      std::shared_ptr<const std::atomic<int>> day_start_hour) {
  return [program_dir, day_start_hour](const CArchiveStore& store, const StudyArchive& archive,
                                       const std::string& out_path,
                                       const CArchiveDlg::ExportProgress& progress) {
    DictConnection db;
    if (!OpenDictionary(db, program_dir + kDictionaryFileName)) {
      CloseDictionary(db);
      return CArchiveDlg::ExportEnd{.written = false, .failure = kExportNoDictionaryText};
    }
    anki::ExportFailure failure;
    const anki::ExportStatus status = anki::ExportAnkiPackage(
        store, db, program_dir + kVoiceFileName, archive, out_path, std::time(nullptr), progress,
        nullptr, &failure, day_start_hour->load());
    CloseDictionary(db);
    return CArchiveDlg::ExportEnd{.written = status == anki::ExportStatus::kOk,
                                  .failure = anki::ExportFailureText(status, failure)};
  };
}

}  // namespace

CMainDlg::Options ProgramWindowOptions(const DictConnection& db, CVoicePlayer& player,
                                       const std::string& program_dir,
                                       const std::string& study_home,
                                       settings::ProgramSettings& settings,
                                       const std::string& program) {
  using namespace settings;
  ProgramSettings* kept = &settings;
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
  // The hour review days begin, for the export's worker; only the settings page changes it.
  const auto day_start_hour = std::make_shared<std::atomic<int>>(kept->Get(kDayStartHour));
  options.make_study = [connection, speak, study_home, program_dir, kept,
                        day_start_hour](QWidget* parent) {
    return new CStudyDlg(
        parent,
        {.db = connection,
         .study_home = study_home,
         .speak = speak,
         .run_archive_dialog = {},
         .archive_manager = {
             .choose_file = {},
             .start_folder = [kept] { return kept->Get(kLastExportFolder); },
             .keep_folder =
                 [kept](const std::string& folder) { kept->Set(kLastExportFolder, folder); },
             .export_package = AnkiExport(program_dir, day_start_hour)},
         .review = ReviewWindow(connection, speak, kept),
         .reopen_archive = kept->Get(kLastArchive),
         .keep_archive = [kept](const std::string& index) { kept->Set(kLastArchive, index); }});
  };
  options.reminder = Reminder(*kept);
  options.reminder_settings = [kept] { return Reminder(*kept); };
  options.reminder.study_home = study_home;
  options.open_review = [](QWidget* study_view, const std::string& index_path,
                           const std::string& theme) {
    if (auto* study = dynamic_cast<CStudyDlg*>(study_view)) study->ReviewArchive(index_path, theme);
  };
  options.open_website = [kept] { return kept->Get(kOpenWebsite); };
  options.run_settings = [kept, program, day_start_hour](QWidget* owner) {
    CSettingsDlg page(owner, *kept,
                      {.autostart_entry = AutostartEntryPath(VOCABRIX_APP_ID),
                       .program = program,
                       .icon = VOCABRIX_ICON_NAME});
    page.exec();
    day_start_hour->store(kept->Get(kDayStartHour));
  };
  options.start_with_study = kept->Get(kLastView) == kStudyView;
  options.position = kept->Get(kWindowPosition);
  options.keep_view = [kept](bool word_library) {
    kept->Set(kLastView, word_library ? kLibraryView : kStudyView);
  };
  options.keep_position = [kept](QPoint position) { kept->Set(kWindowPosition, position); };
  return options;
}

}  // namespace vocabrix
