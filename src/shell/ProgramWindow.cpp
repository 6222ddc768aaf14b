#include "shell/ProgramWindow.h"

#include <functional>

#include "library/view/WordLibDlg.h"
#include "program/Speak.h"
#include "settings/Autostart.h"
#include "settings/view/SettingsDlg.h"
#include "study/view/StudyDlg.h"

namespace vocabrix {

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
  options.make_study = [connection, speak, study_home, kept](QWidget* parent) {
    return new CStudyDlg(
        parent,
        {.db = connection,
         .study_home = study_home,
         .speak = speak,
         .run_archive_dialog = {},
         .run_review_dialog = {},
         .review_preferences =
             [kept] {
               return ReviewPreferences{.new_per_day = kept->Get(kNewPerDay),
                                        .day_start_hour = kept->Get(kDayStartHour),
                                        .window_size = kept->Get(kReviewWindowSize)};
             },
         .keep_new_per_day = [kept](int words) { kept->Set(kNewPerDay, words); },
         .keep_review_size = [kept](QSize size) { kept->Set(kReviewWindowSize, size); },
         .reopen_archive = kept->Get(kLastArchive),
         .keep_archive = [kept](const std::string& index) { kept->Set(kLastArchive, index); },
         .export_folder = [kept] { return kept->Get(kLastExportFolder); },
         .keep_export_folder =
             [kept](const std::string& folder) { kept->Set(kLastExportFolder, folder); }});
  };
  options.open_website = [kept] { return kept->Get(kOpenWebsite); };
  options.run_settings = [kept, program](QWidget* owner) {
    CSettingsDlg page(owner, *kept,
                      {.autostart_entry = AutostartEntryPath(VOCABRIX_APP_ID),
                       .program = program,
                       .icon = VOCABRIX_ICON_NAME});
    page.exec();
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
