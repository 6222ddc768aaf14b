/*
 * Runs start-up in a fixed order: names message boxes after the executable, takes the
 * single-instance lock, sets the program directory, loads the phonetic font, opens the dictionary
 * and its settings, then calls the caller's main-window runner. Each failure sets exit_code_,
 * which ExitInstance returns after closing the dictionary.
 */
#include "program/DictApp.h"

#include <QString>

#include "app/ProgramDir.h"
#include "platform/desktop/MessageBox.h"
#include "program/PhoneticFont.h"

namespace vocabrix {
namespace {

// The program's title: the executable's base name (without directory or extension).
QString TitleFromPath(const std::string& exe_path) {
  // With no slash rfind gives npos, and npos + 1 wraps to 0, so the whole path becomes the name.
  std::string name = exe_path.substr(exe_path.rfind('/') + 1);
  std::size_t dot = name.rfind('.');
  // A name whose only dot is its first character, such as ".vocab", stays whole.
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return QString::fromLocal8Bit(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace

CDictApp::CDictApp(Options options)
    : options_(std::move(options)), instance_lock_(options_.lock_dir) {}

CDictApp::~CDictApp() {
  CloseDictionary(dictionary_);
}

bool CDictApp::InitInstance() {
  std::string exe_path = options_.exe_path.empty() ? ExecutablePath() : options_.exe_path;
  SetMessageBoxCaption(TitleFromPath(exe_path));

  instance_lock_.Create(kInstanceMutexName);
  if (instance_lock_.AlreadyExisted()) {
    if (options_.activate_running_instance && options_.activate_running_instance()) {
      exit_code_ = 0;
      ExitInstance();
      return false;
    }
    ShowMessageBox(kSameInstanceText, MB_ICONERROR);
    exit_code_ = 1;
    ExitInstance();
    return false;
  }

  // ProgramDir is set here and read by the font and dictionary steps below.
  InitProgramDir(exe_path);
  // Transcriptions are stored as bytes that only this font draws as IPA.
  LoadPhoneticFont(ProgramDir);
  std::string path = ProgramDir + kDictionaryFileName;
  if (!OpenDictionary(dictionary_, path)) {
    ShowMessageBox(kDamagedDictionaryText, MB_OK);
    exit_code_ = 1;
    return false;
  }
  LoadSettings(dictionary_, settings_);

  if (options_.run_main_window) options_.run_main_window(*this);
  return false;
}

int CDictApp::ExitInstance() {
  CloseDictionary(dictionary_);
  return exit_code_;
}

}  // namespace vocabrix
