// vocabrix-cli: the word library and the study archives from the command line, for scripts,
// flashcard exports and tests. Run without arguments for the list of commands.
#include <sqlite3.h>

#include <iostream>
#include <string>
#include <vector>

#include "CliCommand.h"
#include "app/ProgramDir.h"

int main(int argc, char** argv) {
  // Only this thread uses the dictionary (the player's threads never do): SQLite may skip its
  // locks and its memory statistics.
  sqlite3_config(SQLITE_CONFIG_SINGLETHREAD);
  sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string dir = vocabrix::ProgramDirFromPath(vocabrix::ExecutablePath());
  return vocabrix::cli::RunCli(args, dir, std::cout, std::cerr);
}
