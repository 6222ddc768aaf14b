// The commands of vocabrix-cli and what they share.
//
// Each command lives in its own source file as one function and is registered in the command
// table (Commands.cpp) with its name, its usage and how many arguments it takes. A command gets
// its arguments as UTF-8 text, converts them to GBK where the program's logic needs them,
// describes its result to a RecordWriter (Writer(): text for a person, or one JSON document
// with --json) and returns the exit status: 0 on success, 1 after a one-line message on `err`,
// 2 for bad usage (the dispatcher then prints the command's usage).
#pragma once

#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "RecordWriter.h"
#include "app/Database.h"

namespace vocabrix::cli {

enum ExitStatus : int { kExitOk = 0, kExitFailure = 1, kExitUsage = 2 };

// What every command may use. The dictionary is opened on request and closed at the end.
class CliContext {
 public:
  // `dir_given`: the program directory was chosen with --dir, whose study/ then holds the
  // archives whatever it is; otherwise they live where the program keeps them (StudyHome()).
  CliContext(std::string program_dir, bool dir_given, bool json, std::ostream& out,
             std::ostream& err);
  ~CliContext();
  CliContext(const CliContext&) = delete;
  CliContext& operator=(const CliContext&) = delete;

  // The program directory, ending with '/' (or empty for the current directory).
  const std::string& program_dir() const { return program_dir_; }
  bool json() const { return json_; }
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
  std::string program_dir_;
  bool dir_given_;
  bool json_;
  std::ostream& out_;
  std::ostream& err_;
  DictConnection db_;
  bool opened_ = false;
};

using Args = std::span<const std::string>;
using CommandFunction = int (*)(CliContext& context, Args args);

struct CliCommand {
  const char* name;   // one word, or two for a group ("archive create")
  const char* usage;  // the arguments after the name
  int min_args;
  int max_args;
  CommandFunction run;
};

// The command table, in the order the usage text lists it.
std::span<const CliCommand> Commands();

// Runs vocabrix-cli with `args` (without the program name); `default_dir` is the program
// directory used without --dir. Returns the exit status.
int RunCli(Args args, const std::string& default_dir, std::ostream& out, std::ostream& err);

// A decimal integer that fills the whole text; false for anything else.
bool ParseInt(std::string_view text, int& value);
// A category id 0 to 10 (with `min` raising the lowest allowed id).
bool ParseCategory(std::string_view text, int& category, int min = 0);
// A text argument in GBK, the program's encoding. False when it holds a character GBK cannot
// write (an emoji, say) or is not UTF-8: converting would silently drop those bytes.
bool ArgumentToGbk(std::string_view utf8, std::string& gbk);

}  // namespace vocabrix::cli
