// Vocabrix: the program-wide objects and the application's life.
#include <QApplication>

#include "app/ProgramDir.h"
#include "app/VoicePlayer.h"
#include "library/view/WordLibDlg.h"
#include "program/DictApp.h"
#include "program/Speak.h"
#include "shell/MainDlg.h"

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
         vocabrix::CMainDlg::Options options;
         options.program_dir = vocabrix::ProgramDir;
         options.player = &voice;
         options.make_word_library = [db, &voice](QWidget* parent) {
           return new vocabrix::CWordLibDlg(
               parent, {.db = db, .speak = [db, &voice](int word_id) {
                          vocabrix::SpeakWord(voice, *db, vocabrix::ProgramDir, word_id);
                        }});
         };
         vocabrix::CMainDlg window(std::move(options));
         window.exec();
       }});
  app.InitInstance();
  return app.ExitInstance();
}
