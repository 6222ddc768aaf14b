// The entry point of the tests that need a session bus of their own: a private dbus-daemon (its
// address read through --print-address) named in DBUS_SESSION_BUS_ADDRESS before Qt connects,
// Qt's offscreen platform, then every test. Exit status 77 (skipped) where dbus-daemon or
// python3's dbus and gi modules (the stand-in services) are missing; the daemon ends with the
// tests, or with this process.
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
  if (std::system("/usr/bin/python3 -c 'import dbus, gi' 2>/dev/null") != 0) return 77;
  int address_pipe[2];
  if (::pipe(address_pipe) != 0) return 1;
  const pid_t daemon = ::fork();
  if (daemon == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    ::close(address_pipe[0]);
    const std::string fd = std::to_string(address_pipe[1]);
    ::execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--nopidfile",
             ("--print-address=" + fd).c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(address_pipe[1]);
  std::string address;
  char c = 0;
  while (::read(address_pipe[0], &c, 1) == 1 && c != '\n') address += c;
  ::close(address_pipe[0]);
  if (daemon < 0 || address.empty()) {
    if (daemon > 0) ::waitpid(daemon, nullptr, 0);
    return 77;
  }
  ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int status = 0;
  {
    QApplication app(argc, argv);
    status = RUN_ALL_TESTS();
  }
  ::kill(daemon, SIGTERM);
  ::waitpid(daemon, nullptr, 0);
  return status;
}
