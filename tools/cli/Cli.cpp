#include "CliCommand.h"

#include <charconv>
#include <cstring>
#include <vector>

#include "app/Database.h"
#include "app/StudyHome.h"
#include "platform/text/Gbk.h"

namespace vocabrix::cli {
namespace {

constexpr char kProgram[] = "vocabrix-cli";

void PrintUsage(std::ostream& err) {
  err << "usage: " << kProgram << " [--dir DIR] [--json] COMMAND ...\n";
  for (const CliCommand& command : Commands()) {
    err << "  " << command.name << ' ' << command.usage << '\n';
  }
  err << "Output: a line of tab-separated fields a record, the phonetic in IPA, the explanation's\n"
         "lines below it. --json: one document with the stored fields, \"ipa\" and \"senses\".\n";
}

// The command whose name (one word or two) begins `args`; null when there is none.
const CliCommand* FindCommand(Args args, std::size_t& words) {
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

}  // namespace

CliContext::CliContext(std::string program_dir, bool dir_given, bool json, std::ostream& out,
                       std::ostream& err)
    : program_dir_(std::move(program_dir)),
      dir_given_(dir_given),
      json_(json),
      out_(out),
      err_(err) {
  if (!program_dir_.empty() && program_dir_.back() != '/') program_dir_ += '/';
}

CliContext::~CliContext() {
  CloseDictionary(db_);
}

bool CliContext::OpenDictionary() {
  if (opened_) return true;
  std::string path = program_dir_ + kDictionaryFileName;
  if (!vocabrix::OpenDictionary(db_, path)) {
    CloseDictionary(db_);
    Fail("cannot open the dictionary " + path);
    return false;
  }
  opened_ = true;
  return true;
}

bool CliContext::StudyHome(std::string& home) {
  if (dir_given_) {
    home = program_dir_;
    return true;
  }
  const vocabrix::StudyHome found = FindStudyHome(program_dir_);
  if (found.error == 0) {
    home = found.dir;
    return true;
  }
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
  err_ << kProgram << ": " << VisibleText(message) << '\n';
  return kExitFailure;
}

int CliContext::BadArgument(std::string_view message) {
  Fail(message);
  return kExitUsage;
}

bool ParseInt(std::string_view text, int& value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

bool ParseCategory(std::string_view text, int& category, int min) {
  return ParseInt(text, category) && category >= min && category < kCategoryCount;
}

bool ArgumentToGbk(std::string_view utf8, std::string& gbk) {
  std::size_t dropped = 0;
  gbk = Utf8ToGbk(utf8, &dropped);
  return dropped == 0;
}

int RunCli(Args args, const std::string& default_dir, std::ostream& out, std::ostream& err) {
  std::string dir = default_dir;
  bool dir_given = false;
  bool json = false;
  std::size_t i = 0;
  for (; i < args.size() && args[i].starts_with("--"); ++i) {
    if (args[i] == "--json") {
      json = true;
    } else if (args[i] == "--dir" && i + 1 < args.size()) {
      dir = args[++i];
      dir_given = true;
    } else {
      PrintUsage(err);
      return kExitUsage;
    }
  }
  Args rest = args.subspan(i);
  std::size_t words = 0;
  const CliCommand* command = FindCommand(rest, words);
  if (!command) {
    PrintUsage(err);
    return kExitUsage;
  }
  Args command_args = rest.subspan(words);
  int count = static_cast<int>(command_args.size());
  int status = kExitUsage;
  if (count >= command->min_args && count <= command->max_args) {
    CliContext context(dir, dir_given, json, out, err);
    status = command->run(context, command_args);
  }
  if (status == kExitUsage) {
    err << "usage: " << kProgram << " [--dir DIR] [--json] " << command->name << ' '
        << command->usage << '\n';
  }
  return status;
}

}  // namespace vocabrix::cli
