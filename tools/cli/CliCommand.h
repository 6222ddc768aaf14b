// The commands of vocabrix-cli and what they share.
//
// Each command lives in its own source file as one function and is registered in the command
// table (Commands.cpp) with its name, its usage, how many arguments it takes and the options it
// takes besides --dir and --json. One parser (RunCli) takes the line apart: an option may stand
// anywhere on it, before the command, between its words or after its arguments, and "--" ends
// the options (what follows is an argument even when it begins with "--"). An unknown option, an
// option the command does not take, one without its value or one given twice (but --dir and
// --at, where the last counts) is bad usage, told before the command's usage line.
//
// A command gets its arguments (without the options) as UTF-8 text, converts them to GBK where
// the program's logic needs them, reads its options from the context, describes its result to a
// RecordWriter (Writer(): text for a person, or one JSON document with --json) and returns the
// exit status: 0 on success, 1 after a one-line message on `err`, 2 for bad usage (the
// dispatcher then prints the command's usage).
#pragma once

#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "RecordWriter.h"
#include "app/Database.h"

namespace vocabrix::cli {

enum ExitStatus : int { kExitOk = 0, kExitFailure = 1, kExitUsage = 2 };

// An option of the command line.
struct CliOption {
  const char* name;    // "--at"
  const char* value;   // the name of its value in the usage ("T"), null for a switch
  bool every_command;  // taken by every command (else by those whose row names it)
  bool last_counts;    // may be given again, the last one counts (else at most once)
};

// The options given on a command line, in their order: each name with its value (empty for a
// switch).
using GivenOptions = std::vector<std::pair<std::string, std::string>>;

// What every command may use. The dictionary is opened on request and closed at the end.
class CliContext {
 public:
  // `options`: those the line gave, --dir among them. Without --dir the program directory is
  // `default_dir` and the archives live where the program keeps them (StudyHome()); with it,
  // its study/ holds the archives whatever it is.
  CliContext(GivenOptions options, const std::string& default_dir, std::ostream& out,
             std::ostream& err);
  ~CliContext();
  CliContext(const CliContext&) = delete;
  CliContext& operator=(const CliContext&) = delete;

  // The program directory, ending with '/' (or empty for the current directory).
  const std::string& program_dir() const { return program_dir_; }
  bool json() const { return json_; }
  // The value of the option `name` (its last, for one whose last counts), or null when the line
  // does not give it; a switch given has the empty value.
  const std::string* Option(std::string_view name) const;
  // The options given, in their order (--dir and --json too).
  const GivenOptions& options() const { return options_; }
  std::ostream& out() { return out_; }
  std::ostream& err() { return err_; }
  // The writer of the command's result in the chosen form, onto out().
  std::unique_ptr<RecordWriter> Writer() { return MakeRecordWriter(json_, out_); }

  // Opens Vocabrix.dll of the program directory once; false after printing why it failed.
  bool OpenDictionary();
  const DictConnection& db() const { return db_; }

  // The folder whose study/ holds the archives: the program directory chosen with --dir, else
  // the program's own choice (app/StudyHome.h: beside the program in a portable copy, per user
  // otherwise, made when missing). False after printing why there is none.
  bool StudyHome(std::string& home);

  // Prints "vocabrix-cli: MESSAGE" (UTF-8; a path or stored text in it shown as VisibleText
  // shows it) on err and returns kExitFailure.
  int Fail(std::string_view message);
  // The same for an argument that cannot be used; returns kExitUsage.
  int BadArgument(std::string_view message);

 private:
  GivenOptions options_;
  std::string program_dir_;
  bool dir_given_ = false;
  bool json_ = false;
  std::ostream& out_;
  std::ostream& err_;
  DictConnection db_;
  bool opened_ = false;
};

using Args = std::span<const std::string>;
using CommandFunction = int (*)(CliContext& context, Args args);

struct CliCommand {
  const char* name;   // one word, or two for a group ("archive create")
  const char* usage;  // the arguments after the name, its options among them
  int min_args;       // how many arguments it takes, options not counted
  int max_args;
  const char* options;  // the options it takes besides every command's, separated by spaces
  CommandFunction run;
};

// The command table, in the order the usage text lists it.
std::span<const CliCommand> Commands();
// Every option of any command.
std::span<const CliOption> Options();
// The option of that name; null for none.
const CliOption* FindOption(std::string_view name);
// True when `command` takes the option.
bool TakesOption(const CliCommand& command, const CliOption& option);

// Runs vocabrix-cli with `args` (without the program name); `default_dir` is the program
// directory used without --dir. Returns the exit status.
int RunCli(Args args, const std::string& default_dir, std::ostream& out, std::ostream& err);

// A decimal integer that fills the whole text; false for anything else.
bool ParseInt(std::string_view text, int& value);
bool ParseInt(std::string_view text, long long& value);
// A category id 0 to 10 (with `min` raising the lowest allowed id).
bool ParseCategory(std::string_view text, int& category, int min = 0);
// A text argument in GBK, the program's encoding. False when it holds a character GBK cannot
// write (an emoji, say) or is not UTF-8: converting would silently drop those bytes.
bool ArgumentToGbk(std::string_view utf8, std::string& gbk);

}  // namespace vocabrix::cli
