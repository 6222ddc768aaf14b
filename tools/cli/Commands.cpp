// The command table of vocabrix-cli. A new command: one source file with its function, one
// declaration and one row here, and the file in CMakeLists.txt.
#include "CliCommand.h"

namespace vocabrix::cli {

int CountCommand(CliContext& context, Args args);
int PageCommand(CliContext& context, Args args);
int SearchCommand(CliContext& context, Args args);
int DetailsCommand(CliContext& context, Args args);

namespace {

constexpr CliCommand kCommands[] = {
    {"count", "CATEGORY", 1, 1, CountCommand},
    {"page", "CATEGORY PAGE       (PAGE from 1)", 2, 2, PageCommand},
    {"search", "TEXT [CATEGORY]", 1, 2, SearchCommand},
    {"details", "ID", 1, 1, DetailsCommand},
};

}  // namespace

std::span<const CliCommand> Commands() {
  return kCommands;
}

}  // namespace vocabrix::cli
