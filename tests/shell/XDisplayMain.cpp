// The entry point of the tests that need a real X display: an Xvfb of their own (its display
// number read through -displayfd), Qt's xcb platform on it, then every test. Exit status 77
// (skipped) where Xvfb cannot start; the server ends with the tests, or with this process.
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include <QApplication>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  int display_pipe[2];
  if (::pipe(display_pipe) != 0) return 1;
  const pid_t server = ::fork();
  if (server == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    ::close(display_pipe[0]);
    const std::string fd = std::to_string(display_pipe[1]);
    ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
             "tcp", "-noreset", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(display_pipe[1]);
  std::string display;
  char c = 0;
  while (::read(display_pipe[0], &c, 1) == 1 && c != '\n') display += c;
  ::close(display_pipe[0]);
  if (server < 0 || display.empty()) {
    if (server > 0) ::waitpid(server, nullptr, 0);
    return 77;
  }
  ::setenv("DISPLAY", (":" + display).c_str(), 1);
  ::setenv("QT_QPA_PLATFORM", "xcb", 1);
  int status = 0;
  {
    QApplication app(argc, argv);
    status = RUN_ALL_TESTS();
  }
  ::kill(server, SIGTERM);
  ::waitpid(server, nullptr, 0);
  return status;
}
