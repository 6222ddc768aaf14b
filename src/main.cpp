// Vocabrix: the program-wide objects and the application's life.
#include <QApplication>

#include "app/ProgramDir.h"
#include "app/StudyHome.h"
#include "app/VoicePlayer.h"
#include "platform/desktop/ChineseTexts.h"
#include "program/DictApp.h"
#include "shell/MainDlg.h"
#include "shell/ProgramWindow.h"

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  // Hiding the main window to the notification area must not end the program.
  QApplication::setQuitOnLastWindowClosed(false);
  // Qt's own buttons and menus speak Chinese too, from the first message box on.
  const vocabrix::CChineseTexts chinese_texts;
  // Program-wide objects, in their order: the program directory (a static text), the player
  // holder, then the application object; they go in the reverse order. The main window destroys
  // the player when it closes; otherwise the holder's destructor stops what still plays, waits
  // for the watcher and frees the player.
  vocabrix::CVoicePlayer voice;
  vocabrix::CDictApp app(
      {.lock_dir = {}, .exe_path = {}, .run_main_window = [&voice](vocabrix::CDictApp& app) {
         // Beside the program in a portable copy, per user when installed.
         const std::string study_home = vocabrix::FindStudyHome(vocabrix::ProgramDir).dir;
         vocabrix::CMainDlg window(vocabrix::ProgramWindowOptions(
             app.dictionary(), voice, vocabrix::ProgramDir, study_home));
         window.RunModal();
       }});
  app.InitInstance();
  return app.ExitInstance();
}
