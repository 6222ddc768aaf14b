// Vocabrix: the program-wide objects and the application's life.
#include <QApplication>
#include <QFile>

#include "app/ProgramDir.h"
#include "app/StudyHome.h"
#include "app/VoicePlayer.h"
#include "platform/desktop/ChineseTexts.h"
#include "program/DictApp.h"
#include "settings/ProgramSettings.h"
#include "shell/MainDlg.h"
#include "shell/ProgramWindow.h"

int main(int argc, char** argv) {
  // A desktop at 125 % or 150 % gets whole pixels: the program draws every figure in whole
  // logical pixels, which only a whole ratio maps onto whole device pixels (a one-pixel rule
  // would be 1.5 pixels, a tiled skin would show seams). Below 1.75 the ratio rounds down, so
  // the fixed-size main window still fits a 1080-line screen set to 150 %; from 1.75 up, to 2.
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
      Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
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
         // The learner's settings, read once here; every change is written at once.
         vocabrix::settings::ProgramSettings settings;
         vocabrix::CMainDlg window(vocabrix::ProgramWindowOptions(
             app.dictionary(), voice, vocabrix::ProgramDir, study_home, settings,
             QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString()));
         window.RunModal();
       }});
  app.InitInstance();
  return app.ExitInstance();
}
