/*
 * Derives the program directory from the executable's path and holds it.
 */
#include "app/ProgramDir.h"

#include <unistd.h>

#include <climits>

namespace vocabrix {

std::string ProgramDir;

std::string ProgramDirFromPath(std::string_view exe_path) {
  std::size_t slash = exe_path.rfind('/');
  if (slash == std::string_view::npos) return {};
  // For "/usr/bin/vocabrix" the result is "/usr/bin/".
  return std::string(exe_path.substr(0, slash + 1));
}

std::string ExecutablePath() {
  char buffer[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer);
  // readlink writes no terminator, and a result that fills the whole buffer may have been cut, so
  // it is refused.
  if (n <= 0 || n >= static_cast<ssize_t>(sizeof buffer)) return {};
  return std::string(buffer, static_cast<std::size_t>(n));
}

void InitProgramDir(std::string_view exe_path) {
  ProgramDir = ProgramDirFromPath(exe_path);
}

}  // namespace vocabrix
