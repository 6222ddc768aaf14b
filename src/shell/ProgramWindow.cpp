#include "shell/ProgramWindow.h"

#include <functional>

#include "library/view/WordLibDlg.h"
#include "program/Speak.h"
#include "study/view/StudyDlg.h"

namespace vocabrix {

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
  options.make_study = [connection, speak, study_home](QWidget* parent) {
    return new CStudyDlg(parent, {.db = connection,
                                  .study_home = study_home,
                                  .speak = speak,
                                  .run_archive_dialog = {},
                                  .run_review_dialog = {}});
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
