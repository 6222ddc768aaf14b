// The application object: the whole life of the program, from the single-instance check to the
// closing of the dictionary.
//
// InitInstance hands a second start over to the running instance (or refuses it), finds the
// program directory, opens the dictionary, loads the settings and runs the main window modally;
// it always returns false, after which the caller runs ExitInstance and ends the process. The main
// window comes from the caller (the shell builds it), so this object depends on nothing above the
// application core.
#pragma once

#include <functional>
#include <string>

#include "app/Database.h"
#include "app/Settings.h"
#include "platform/desktop/NamedMutex.h"

namespace vocabrix {

class CDictApp;

// Runs the main window modally and returns when it has closed.
using MainWindowRunner = std::function<void(CDictApp& app)>;

class CDictApp {
 public:
  struct Options {
    std::string lock_dir;  // where the single-instance lock lives; empty: the runtime directory
    std::string exe_path;  // the executable's path; empty: its real path
    MainWindowRunner run_main_window;
    // Asks the instance already running to show its window; true when it did. This process then
    // ends with status 0 and says nothing; empty or false: the same-instance message.
    std::function<bool()> activate_running_instance;
  };

  explicit CDictApp(Options options);
  // Closes the dictionary if ExitInstance has not.
  ~CDictApp();
  CDictApp(const CDictApp&) = delete;
  CDictApp& operator=(const CDictApp&) = delete;

  // The whole life of the program. Always returns false.
  bool InitInstance();
  // Closes the dictionary; returns the process exit code: 0 after the main window ran or a
  // second start handed over, 1 after a refused second instance or a damaged dictionary. Running it
  // twice is harmless.
  int ExitInstance();

  DictConnection& dictionary() { return dictionary_; }
  const SystemSettings& settings() const { return settings_; }

 private:
  Options options_;
  // The sign of a running instance; held until the process ends.
  CNamedMutex instance_lock_;
  DictConnection dictionary_;
  SystemSettings settings_;
  int exit_code_ = 0;
};

// The texts of start-up's two messages.
inline constexpr char kSameInstanceText[] =
    "application has the same instance, can't run...close it!";
inline constexpr char kDamagedDictionaryText[] = "程序文件损坏,请重新安装...";
inline constexpr char kInstanceMutexName[] = "Vocabrix";

}  // namespace vocabrix
