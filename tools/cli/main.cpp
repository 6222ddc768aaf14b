// vocabrix-cli: the word library and the study archives from the command line, for scripts,
// flashcard exports and tests. Run without arguments for the list of commands.
#include <sqlite3.h>

#include <csignal>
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
  // A file that would grow past the size limit fails its write like a full disk, so that the
  // command reports it and removes what it wrote, instead of being killed half-way.
  std::signal(SIGXFSZ, SIG_IGN);
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string dir = vocabrix::ProgramDirFromPath(vocabrix::ExecutablePath());
  return vocabrix::cli::RunCli(args, dir, std::cout, std::cerr);
}
