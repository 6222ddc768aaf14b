// The command table of vocabrix-cli. A new command: one source file with its function, one
// declaration and one row here, and the file in CMakeLists.txt.
#include "CliCommand.h"

namespace vocabrix::cli {

int CountCommand(CliContext& context, Args args);
int PageCommand(CliContext& context, Args args);
int SearchCommand(CliContext& context, Args args);
int DetailsCommand(CliContext& context, Args args);
int SpeakCommand(CliContext& context, Args args);
int ArchiveCreateCommand(CliContext& context, Args args);
int ArchiveListCommand(CliContext& context, Args args);
int ArchiveShowCommand(CliContext& context, Args args);
int ArchiveMarkCommand(CliContext& context, Args args);
int ArchiveDeleteCommand(CliContext& context, Args args);
int ArchiveExportCommand(CliContext& context, Args args);
int ArchiveDueCommand(CliContext& context, Args args);
int ArchiveRateCommand(CliContext& context, Args args);
int RenderCommand(CliContext& context, Args args);

namespace {

constexpr CliCommand kCommands[] = {
    {"count", "CATEGORY", 1, 1, CountCommand},
    {"page", "CATEGORY PAGE       (PAGE from 1)", 2, 2, PageCommand},
    {"search", "TEXT [CATEGORY]", 1, 2, SearchCommand},
    {"details", "ID", 1, 1, DetailsCommand},
    {"speak", "ID [--wav FILE]   (waits until the word has been heard)", 1, 3, SpeakCommand},
    {"archive create", "THEME CATEGORY ORDER", 3, 3, ArchiveCreateCommand},
    {"archive list", "", 0, 0, ArchiveListCommand},
    {"archive show", "INDEX [PAGE | --hard]  (PAGE from 1)", 1, 2, ArchiveShowCommand},
    {"archive mark", "INDEX OFFSET learned|hard 0|1", 4, 4, ArchiveMarkCommand},
    {"archive delete", "INDEX", 1, 1, ArchiveDeleteCommand},
    {"archive export",
     "[--apkg OUT.apkg] INDEX   (CSV: word, IPA, explanation, tags; --apkg: an Anki package)", 1, 3,
     ArchiveExportCommand},
    {"archive due", "INDEX [--at T] [--json]   (T: UTC seconds, default now)", 1, 4,
     ArchiveDueCommand},
    {"archive rate", "INDEX POSITION RATING [--at T] [--json]   (RATING 1 Again .. 4 Easy)", 3, 6,
     ArchiveRateCommand},
    {"render",
     "[--width W] [--height H] [--wrap] [--back #RRGGBB] [--body DECLARATIONS] FILE|- --out PNG", 1,
     14, RenderCommand},
};

}  // namespace

std::span<const CliCommand> Commands() {
  return kCommands;
}

}  // namespace vocabrix::cli
