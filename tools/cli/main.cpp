// vocabrix-cli: the word library and the study archives from the command line, for scripts,
// flashcard exports and tests. Run without arguments for the list of commands.
#include <iostream>
#include <string>
#include <vector>

#include "CliCommand.h"
#include "app/ProgramDir.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string dir = vocabrix::ProgramDirFromPath(vocabrix::ExecutablePath());
  return vocabrix::cli::RunCli(args, dir, std::cout, std::cerr);
}
