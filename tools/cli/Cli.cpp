/*
 * Takes a command line apart into a command, its arguments and its options, checks them against
 * the command table and runs the command with a CliContext that holds the options, the program
 * directory and the dictionary connection. ParseLine keeps only the first problem it meets. RunCli
 * prints that problem and runs the command only when there is none. A line with a problem, or a
 * command that returns kExitUsage, is followed by that command's usage line. A line naming no
 * command gets the full usage. CliContext opens the dictionary at most once, on request, and
 * closes it in its destructor.
 */
#include "CliCommand.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <vector>

#include "app/Database.h"
#include "app/StudyHome.h"
#include "platform/text/Gbk.h"

namespace vocabrix::cli {
namespace {

constexpr char kProgram[] = "vocabrix-cli";

// Printed after the full usage, and after the usage of each command whose usage text mentions
// INDEX.
constexpr char kIndexNote[] =
    "INDEX: the archive's number in the order archive list lists them (1 for the first), or\n"
    "its index file, a name in the study folder or a path.\n";

void PrintUsage(std::ostream& err) {
  err << "usage: " << kProgram << " [--dir DIR] [--json] COMMAND ...\n";
  for (const CliCommand& command : Commands()) {
    err << "  " << command.name << ' ' << command.usage << '\n';
  }
  err << "Options may also follow the command or its arguments; -- ends the options.\n"
      << kIndexNote
      << "Output: a line of tab-separated fields a record, the phonetic in IPA, the explanation's\n"
         "lines below it. --json: one document with the stored fields, \"ipa\" and \"senses\".\n";
}

void PrintCommandUsage(std::ostream& err, const CliCommand& command) {
  err << "usage: " << kProgram << " [--dir DIR] [--json] " << command.name << ' ' << command.usage
      << '\n';
  // For example, "archive show" gets the note and "count" does not.
  if (std::string_view(command.usage).find("INDEX") != std::string_view::npos) err << kIndexNote;
}

// The command whose name (one word or two) begins `args`; null when there is none.
const CliCommand* FindCommand(Args args, std::size_t& words) {
  // Commands are tried in table order and the first match wins. A two-word name needs both args[0]
  // and args[1] to match, so "archive" alone matches nothing. `words` is set only on a match.
  for (const CliCommand& command : Commands()) {
    std::string_view name = command.name;
    std::size_t space = name.find(' ');
    if (space == std::string_view::npos) {
      if (!args.empty() && args[0] == name) {
        words = 1;
        return &command;
      }
    } else if (args.size() >= 2 && args[0] == name.substr(0, space) &&
               args[1] == name.substr(space + 1)) {
      words = 2;
      return &command;
    }
  }
  return nullptr;
}

// A command line taken apart. `problem` says what is wrong with its options (the first thing),
// empty when nothing is.
struct CommandLine {
  const CliCommand* command = nullptr;
  std::vector<std::string> args;
  GivenOptions options;
  std::string problem;
};

CommandLine ParseLine(Args line) {
  CommandLine parsed;
  std::vector<std::string> words;  // every argument, the command's name first
  std::vector<const CliOption*> found;
  // Only the first problem is kept, so the message names the earliest fault: option problems in
  // line order, then the command's.
  const auto problem = [&parsed](std::string text) {
    if (parsed.problem.empty()) parsed.problem = std::move(text);
  };
  bool options_ended = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const std::string& word = line[i];
    // After "--", every word is an argument. A lone "-" (render's stdin) is also an argument,
    // since it does not begin with "--".
    if (options_ended || !word.starts_with("--")) {
      words.push_back(word);
      continue;
    }
    if (word == "--") {
      options_ended = true;
      continue;
    }
    // The word after an unknown option is not taken as its value; the next pass reads it as an
    // ordinary word.
    const CliOption* option = FindOption(word);
    if (!option) {
      problem("unknown option " + word);
      continue;
    }
    std::string value;
    if (option->value) {
      // For example, "--at" ending the line gives "--at needs its value: --at T".
      if (i + 1 == line.size()) {
        problem(word + " needs its value: " + word + ' ' + option->value);
        continue;
      }
      // The next word is taken whatever it is, so "--at --json" gives --at the value "--json".
      value = line[++i];
    }
    // FindOption returns entries of the option table, so comparing pointers finds a repeat.
    if (!option->last_counts && std::ranges::find(found, option) != found.end()) {
      problem(word + " is given twice");
    }
    // A repeat is still recorded, so CliContext::Option, which searches from the end, sees the
    // last one.
    found.push_back(option);
    parsed.options.emplace_back(word, std::move(value));
  }
  std::size_t name_words = 0;
  // Options are already removed, so "archive --json list" and "--json archive list" both find
  // "archive list".
  parsed.command = FindCommand(words, name_words);
  if (!parsed.command) {
    // An empty line records no problem; RunCli then prints only the full usage.
    if (!words.empty()) {
      // A group's word ("archive") names the word after it too.
      const bool group = std::ranges::any_of(Commands(), [&](const CliCommand& command) {
        return std::string_view(command.name).starts_with(words[0] + ' ');
      });
      // "archive frob" gives "unknown command archive frob"; "frob x" gives "unknown command
      // frob".
      problem("unknown command " + words[0] +
              (group && words.size() > 1 ? ' ' + words[1] : std::string()));
    }
    return parsed;
  }
  parsed.args.assign(words.begin() + static_cast<std::ptrdiff_t>(name_words), words.end());
  // This check can run only once the command is known. Options taken by every command always pass.
  for (const CliOption* option : found) {
    if (!TakesOption(*parsed.command, *option)) {
      problem(std::string(parsed.command->name) + " takes no option " + option->name);
    }
  }
  const int count = static_cast<int>(parsed.args.size());
  // Only the first surplus argument is named: "count 3 4" (max 1) gives "unexpected argument 4".
  if (count > parsed.command->max_args) {
    problem("unexpected argument " +
            parsed.args[static_cast<std::size_t>(parsed.command->max_args)]);
  } else if (count < parsed.command->min_args) {
    problem(std::string(parsed.command->name) + " needs more arguments");
  }
  return parsed;
}

}  // namespace

CliContext::CliContext(GivenOptions options, const std::string& default_dir, std::ostream& out,
                       std::ostream& err)
    : options_(std::move(options)), out_(out), err_(err) {
  // Option returns the last occurrence, so "--dir a --dir b" chooses b.
  const std::string* dir = Option("--dir");
  dir_given_ = dir != nullptr;
  program_dir_ = dir ? *dir : default_dir;
  json_ = Option("--json") != nullptr;
  // The trailing '/' lets file names be joined by concatenation. An empty directory stays empty,
  // so names stay relative to the current directory.
  if (!program_dir_.empty() && program_dir_.back() != '/') program_dir_ += '/';
}

const std::string* CliContext::Option(std::string_view name) const {
  // Searching backwards makes the last occurrence win.
  for (auto given = options_.rbegin(); given != options_.rend(); ++given) {
    if (given->first == name) return &given->second;
  }
  return nullptr;
}

CliContext::~CliContext() {
  // Runs whether or not OpenDictionary was called or succeeded.
  CloseDictionary(db_);
}

bool CliContext::OpenDictionary() {
  if (opened_) return true;
  std::string path = program_dir_ + kDictionaryFileName;
  if (!vocabrix::OpenDictionary(db_, path)) {
    // opened_ stays false, so a later call tries the open again.
    CloseDictionary(db_);
    Fail("cannot open the dictionary " + path);
    return false;
  }
  opened_ = true;
  return true;
}

bool CliContext::StudyHome(std::string& home) {
  // With --dir there is no search and no folder is made; the directory is used as given.
  if (dir_given_) {
    home = program_dir_;
    return true;
  }
  const vocabrix::StudyHome found = FindStudyHome(program_dir_);
  if (found.error == 0) {
    home = found.dir;
    return true;
  }
  // An empty failed_folder means there was no candidate folder at all. Otherwise making that
  // folder failed with the errno in `error`.
  if (found.failed_folder.empty()) {
    Fail(
        "there is no folder for the study archives: neither XDG_DATA_HOME nor HOME is set, and "
        "the account has no home folder (choose one with --dir)");
  } else {
    Fail("cannot make the study folder " + found.failed_folder + ": " + std::strerror(found.error));
  }
  return false;
}

int CliContext::Fail(std::string_view message) {
  // VisibleText escapes control characters and non-UTF-8 bytes of paths or stored text in the
  // message.
  err_ << kProgram << ": " << VisibleText(message) << '\n';
  return kExitFailure;
}

int CliContext::BadArgument(std::string_view message) {
  Fail(message);
  // kExitUsage makes RunCli print the command's usage after the message.
  return kExitUsage;
}

namespace {

template <typename Integer>
bool ParseWhole(std::string_view text, Integer& value) {
  // from_chars must consume the whole text. So "12x", " 5" and "+5" fail, and a number out of the
  // type's range fails too.
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

}  // namespace

bool ParseInt(std::string_view text, int& value) {
  return ParseWhole(text, value);
}

bool ParseInt(std::string_view text, long long& value) {
  return ParseWhole(text, value);
}

bool ParseCategory(std::string_view text, int& category, int min) {
  // Accepted ids run from `min` up to kCategoryCount - 1.
  return ParseInt(text, category) && category >= min && category < kCategoryCount;
}

bool ArgumentToGbk(std::string_view utf8, std::string& gbk) {
  std::size_t dropped = 0;
  gbk = Utf8ToGbk(utf8, &dropped);
  // Any character the conversion dropped makes the argument unusable.
  return dropped == 0;
}

int RunCli(Args args, const std::string& default_dir, std::ostream& out, std::ostream& err) {
  CommandLine line = ParseLine(args);
  // The problem is printed even when no command was found, before the full usage.
  if (!line.problem.empty()) err << kProgram << ": " << VisibleText(line.problem) << '\n';
  if (!line.command) {
    PrintUsage(err);
    return kExitUsage;
  }
  int status = kExitUsage;
  // With a problem, status stays kExitUsage, so the command's usage follows.
  if (line.problem.empty()) {
    CliContext context(std::move(line.options), default_dir, out, err);
    status = line.command->run(context, line.args);
  }
  if (status == kExitUsage) PrintCommandUsage(err, *line.command);
  return status;
}

}  // namespace vocabrix::cli
