// Vocabrix: the program-wide objects and the application's life.
#include <functional>

#include <QApplication>

#include "app/ProgramDir.h"
#include "app/VoicePlayer.h"
#include "library/view/WordLibDlg.h"
#include "program/DictApp.h"
#include "program/Speak.h"
#include "shell/MainDlg.h"
#include "study/view/StudyDlg.h"

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  // Hiding the main window to the notification area must not end the program.
  QApplication::setQuitOnLastWindowClosed(false);
  // Program-wide objects, in their order: the program directory (a static text), the player
  // holder, then the application object; they go in the reverse order. The main window destroys
  // the player when it closes; otherwise the holder's destructor stops what still plays, waits
  // for the watcher and frees the player.
  vocabrix::CVoicePlayer voice;
  vocabrix::CDictApp app(
      {.lock_dir = {}, .exe_path = {}, .run_main_window = [&voice](vocabrix::CDictApp& app) {
         const vocabrix::DictConnection* db = &app.dictionary();
         // Both views speak a word the same way: the program's SpeakWord, which tells the
         // learner when the voice library is missing.
         const std::function<void(int)> speak = [db, &voice](int word_id) {
           vocabrix::SpeakWord(voice, *db, vocabrix::ProgramDir, word_id);
         };
         vocabrix::CMainDlg::Options options;
         options.program_dir = vocabrix::ProgramDir;
         options.player = &voice;
         options.make_word_library = [db, speak](QWidget* parent) {
           return new vocabrix::CWordLibDlg(parent, {.db = db, .speak = speak});
         };
         options.make_study = [db, speak](QWidget* parent) {
           return new vocabrix::CStudyDlg(parent, {.db = db,
                                                   .program_dir = vocabrix::ProgramDir,
                                                   .speak = speak,
                                                   .run_archive_dialog = {}});
         };
         vocabrix::CMainDlg window(std::move(options));
         window.exec();
       }});
  app.InitInstance();
  return app.ExitInstance();
}
