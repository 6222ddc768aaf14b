// render [--width W] [--height H] [--wrap] [--back #RRGGBB] FILE|- --out PNG: draws markup into
// a PNG. The drawing is done by vocabrix-render, the program beside this one (the same
// renderer the display control uses), so that vocabrix-cli itself loads no drawing libraries:
// its options (in their order) and FILE go to it, after --dir with the program directory (where
// the phonetic font is), as an argument list (no shell); it judges their values. Its output,
// messages and exit status are this command's.
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "CliCommand.h"
#include "app/ProgramDir.h"

extern char** environ;

namespace vocabrix::cli {

int RenderCommand(CliContext& context, Args args) {
  const std::string program = ProgramDirFromPath(ExecutablePath()) + "vocabrix-render";
  std::vector<std::string> owned = {program, "--dir",
                                    context.program_dir().empty() ? "." : context.program_dir()};
  for (const auto& [name, value] : context.options()) {
    const CliOption* option = FindOption(name);
    if (option->every_command) continue;
    owned.push_back(name);
    if (option->value) owned.push_back(value);
  }
  owned.insert(owned.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : owned) argv.push_back(arg.data());
  argv.push_back(nullptr);
  // What this process has written so far comes before the renderer's output.
  context.out().flush();
  context.err().flush();
  pid_t pid = 0;
  const int error = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (error != 0) return context.Fail("cannot run " + program + ": " + std::strerror(error));
  int status = 0;
  pid_t waited = 0;
  while ((waited = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
  }
  if (waited != pid) return context.Fail("lost " + program);
  if (WIFEXITED(status)) {
    // Bad usage was explained by the renderer; the dispatcher adds this tool's usage line.
    return WEXITSTATUS(status);
  }
  return context.Fail(program + " ended by signal " + std::to_string(WTERMSIG(status)));
}

}  // namespace vocabrix::cli
