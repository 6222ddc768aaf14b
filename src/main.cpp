// Vocabrix: the program-wide objects and the application's life.
#include <chrono>

#include <QApplication>
#include <QFile>
#include <QString>

#include "app/ProgramDir.h"
#include "app/StudyHome.h"
#include "app/VoicePlayer.h"
#include "platform/desktop/ChineseTexts.h"
#include "program/DictApp.h"
#include "settings/ProgramSettings.h"
#include "shell/ApplicationService.h"
#include "shell/MainDlg.h"
#include "shell/ProgramWindow.h"

namespace {

// How long a second start waits for the running program to take its name and answer.
constexpr std::chrono::milliseconds kHandOverBound{3000};

}  // namespace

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
  // The desktop's launcher and a second start reach the running program under the desktop
  // entry's id.
  const QString app_id = QStringLiteral(VOCABRIX_APP_ID);
  vocabrix::CDictApp app(
      {.lock_dir = {},
       .exe_path = {},
       .run_main_window =
           [&voice, &app_id](vocabrix::CDictApp& app) {
             // Beside the program in a portable copy, per user when installed.
             const std::string study_home = vocabrix::FindStudyHome(vocabrix::ProgramDir).dir;
             // The learner's settings, read once here; every change is written at once.
             vocabrix::settings::ProgramSettings settings;
             vocabrix::CMainDlg window(vocabrix::ProgramWindowOptions(
                 app.dictionary(), voice, vocabrix::ProgramDir, study_home, settings,
                 QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString()));
             const vocabrix::CApplicationService service(app_id, [&window] { window.Present(); });
             window.RunModal();
           },
       .activate_running_instance =
           [&app_id] { return vocabrix::ActivateRunningInstance(app_id, kHandOverBound); }});
  app.InitInstance();
  return app.ExitInstance();
}
