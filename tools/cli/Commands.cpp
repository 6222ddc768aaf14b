// The command table of vocabrix-cli and the options its commands take. A new command: one source
// file with its function, one declaration and one row here, and the file in CMakeLists.txt; a new
// option: a row in kOptions and its name in the rows of the commands that take it.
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

// Each row gives the name, the usage, the minimum and maximum argument counts, the options besides
// --dir and --json as a space-separated list, and the function. The row order is both the usage
// listing's order and FindCommand's search order.
constexpr CliCommand kCommands[] = {
    {"count", "CATEGORY", 1, 1, "", CountCommand},
    {"page", "CATEGORY PAGE       (PAGE from 1)", 2, 2, "", PageCommand},
    {"search", "TEXT [CATEGORY]", 1, 2, "", SearchCommand},
    {"details", "ID", 1, 1, "", DetailsCommand},
    {"speak", "ID [--wav FILE]   (waits until the word has been heard)", 1, 1, "--wav",
     SpeakCommand},
    {"archive create", "THEME CATEGORY ORDER", 3, 3, "", ArchiveCreateCommand},
    {"archive list", "", 0, 0, "", ArchiveListCommand},
    {"archive show", "INDEX [PAGE | --hard]  (PAGE from 1)", 1, 2, "--hard", ArchiveShowCommand},
    {"archive mark", "INDEX OFFSET learned|hard 0|1", 4, 4, "", ArchiveMarkCommand},
    {"archive delete", "INDEX", 1, 1, "", ArchiveDeleteCommand},
    {"archive export",
     "[--apkg OUT.apkg] INDEX   (CSV: word, IPA, explanation, tags; --apkg: an Anki package)", 1, 1,
     "--apkg", ArchiveExportCommand},
    {"archive due", "INDEX [--at T] [--json]   (T: UTC seconds, default now)", 1, 1, "--at",
     ArchiveDueCommand},
    {"archive rate", "INDEX POSITION RATING [--at T] [--json]   (RATING 1 Again .. 4 Easy)", 3, 3,
     "--at", ArchiveRateCommand},
    // The renderer judges its own options' values.
    {"render",
     "[--width W] [--height H] [--wrap] [--back #RRGGBB] [--body DECLARATIONS] FILE|- --out PNG", 1,
     1, "--width --height --wrap --back --body --out", RenderCommand},
};

// Each row gives the name, the value's name (null for a switch), every_command and last_counts.
// Only --dir and --json are taken by every command. An option whose last_counts is false is
// rejected when repeated, for example a second --wav.
constexpr CliOption kOptions[] = {
    {"--dir", "DIR", true, true},
    {"--json", nullptr, true, true},
    {"--at", "T", false, true},
    {"--wav", "FILE", false, false},
    {"--hard", nullptr, false, true},
    {"--apkg", "OUT.apkg", false, false},
    {"--width", "W", false, false},
    {"--height", "H", false, false},
    {"--wrap", nullptr, false, true},
    {"--back", "#RRGGBB", false, false},
    {"--body", "DECLARATIONS", false, false},
    {"--out", "PNG", false, false},
};

}  // namespace

std::span<const CliCommand> Commands() {
  return kCommands;
}

std::span<const CliOption> Options() {
  return kOptions;
}

// Matches the whole name exactly, with no prefixes, so "--jso" finds nothing.
const CliOption* FindOption(std::string_view name) {
  for (const CliOption& option : Options()) {
    if (name == option.name) return &option;
  }
  return nullptr;
}

bool TakesOption(const CliCommand& command, const CliOption& option) {
  if (option.every_command) return true;
  const std::string_view name = option.name;
  // Walks the space-separated list word by word; a word must equal the whole name. For render,
  // "--wrap" matches the third word, and an empty list gives false.
  for (std::string_view rest = command.options; !rest.empty();) {
    const std::size_t space = rest.find(' ');
    if (rest.substr(0, space) == name) return true;
    // The last word has no space after it, so the walk ends once it has been checked.
    if (space == std::string_view::npos) break;
    rest.remove_prefix(space + 1);
  }
  return false;
}

}  // namespace vocabrix::cli
