// The program directory: where the dictionary, the voice data and the study archives live.
//
// ProgramDir is the directory of the executable's real path, ending with '/', or empty when the
// path holds no separator (files are then found in the current directory). It is a file-system
// path (bytes in the file system's encoding), never scanned with the GBK rules.
#pragma once

#include <string>
#include <string_view>

namespace vocabrix {

// The program-wide directory text, filled once by InitProgramDir().
extern std::string ProgramDir;

// The directory part of `exe_path`, cut after its last '/'; empty when there is none.
std::string ProgramDirFromPath(std::string_view exe_path);

// The executable's real path (from /proc/self/exe); empty if it cannot be read.
std::string ExecutablePath();

// Fills ProgramDir from the executable's path (by default its real path).
void InitProgramDir(std::string_view exe_path = ExecutablePath());

}  // namespace vocabrix
