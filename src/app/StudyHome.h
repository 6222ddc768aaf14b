// Where the study archives live: the folder whose study/ subfolder holds them.
//
// A portable copy of the program (the program directory scripts/run lays out) keeps its study/
// folder beside the program. An installed program's directory is read-only and has no study/
// folder, so the archives live per user in $XDG_DATA_HOME/vocabrix/study (by default
// ~/.local/share/vocabrix/study), as the XDG base directory rules say: XDG_DATA_HOME counts only
// as an absolute path, HOME too, and without HOME the account's home folder is used. The folders
// of that path that are missing are made with mode 0700.
//
// The program directory is the archives' home when its study/ folder is a folder this process
// may write into and search (access(2), which refuses a read-only file system even to root).
// Paths are file-system bytes. No Qt; the program and vocabrix-cli both use it.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace vocabrix {

// What FindStudyHome reads from the process, so that a test can give other values.
struct UserEnvironment {
  // An environment variable; nullopt when it is not set.
  std::function<std::optional<std::string>(const char* name)> variable;
  // The home folder of the account running the process (its passwd entry); empty when unknown.
  std::function<std::string()> account_home;
};

// The process's own environment and account.
UserEnvironment ProcessEnvironment();

struct StudyHome {
  // The folder whose study/ holds the archives, ending with '/'. When the per-user folder cannot
  // be made, the program directory: its missing or read-only study/ then fails every write
  // rather than archives appearing somewhere unexpected.
  std::string dir;
  // 0, or the errno of the failure to make the per-user study folder `failed_folder` (ENOENT
  // with an empty `failed_folder` when no home folder is known at all).
  int error = 0;
  std::string failed_folder;
};

// True when `program_dir` (ending with '/', or empty for the current directory) holds a study/
// folder this process may write into.
bool HasWritableStudyFolder(const std::string& program_dir);

// The per-user data folder of the program, "$XDG_DATA_HOME/vocabrix/" (ending with '/'); empty
// when neither XDG_DATA_HOME, HOME nor the account names a home.
std::string UserDataDir(const UserEnvironment& environment);
// The per-user configuration folder, "$XDG_CONFIG_HOME/" (by default "~/.config/", ending with
// '/'), by the same rules; empty when no home is known.
std::string UserConfigDir(const UserEnvironment& environment);

// The archives' home for the program in `program_dir`; makes the per-user study folder when the
// program directory's own cannot be used.
StudyHome FindStudyHome(const std::string& program_dir,
                        const UserEnvironment& environment = ProcessEnvironment());

}  // namespace vocabrix
