/*
 * Builds a desktop of the test's own in a temporary folder. Shell scripts stand in for xdg-mime,
 * xdg-open and an application launcher, and each appends its arguments as one line to a NAME.log
 * there; desktop entries and default answers for each type are files beside them. The constructor
 * saves PATH and the XDG data variables and points them at the folder, and the destructor puts
 * each saved value back or unsets it. Hold and Release create and remove a marker file that the
 * xdg-mime script polls.
 */
#include "FakeDesktop.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace vocabrix::test {
namespace {

constexpr const char* kVariables[] = {"PATH", "XDG_DATA_HOME", "XDG_DATA_DIRS"};

void WriteScript(const std::string& path, const std::string& text) {
  WriteFileBytes(path, "#!/bin/sh\n" + text);
  ::chmod(path.c_str(), 0755);
}

}  // namespace

FakeDesktop::FakeDesktop() {
  const std::string& dir = dir_.path();
  std::filesystem::create_directories(dir + "/bin");
  std::filesystem::create_directories(dir + "/share/applications");
  std::filesystem::create_directories(dir + "/defaults");
  // The xdg-mime script logs its arguments and waits while the hold file exists. It then prints
  // the defaults file named after its third argument (the type in `query default TYPE`), with
  // slashes turned to underscores, or prints nothing if there is no such file.
  WriteScript(dir + "/bin/xdg-mime", "echo \"$*\" >> '" + dir +
                                         "/xdg-mime.log'\n"
                                         "while [ -e '" +
                                         dir +
                                         "/hold' ]; do sleep 0.01; done\n"
                                         "answer='" +
                                         dir +
                                         "/defaults/'$(printf %s \"$3\" | tr / _)\n"
                                         "if [ -f \"$answer\" ]; then cat \"$answer\"; fi\n");
  WriteScript(dir + "/bin/xdg-open", "echo \"$*\" >> '" + dir + "/xdg-open.log'\n");
  // The launcher's first argument names its log; the remaining arguments, the %u URL from the
  // desktop entry, become the logged line.
  WriteScript(dir + "/bin/record", "name=$1\nshift\necho \"$*\" >> '" + dir + "/'\"$name\".log\n");
  for (std::size_t i = 0; i < std::size(kVariables); ++i) {
    if (const char* value = std::getenv(kVariables[i])) saved_[i] = value;
  }
  // The fake bin goes first so its scripts are found before any real ones on the saved PATH.
  const std::string path = saved_[0] ? dir + "/bin:" + *saved_[0] : dir + "/bin";
  ::setenv("PATH", path.c_str(), 1);
  ::setenv("XDG_DATA_HOME", (dir + "/share").c_str(), 1);
  ::setenv("XDG_DATA_DIRS", (dir + "/share").c_str(), 1);
}

FakeDesktop::~FakeDesktop() {
  // Removes the hold first so that an xdg-mime script still waiting on it can finish.
  Release();
  for (std::size_t i = 0; i < std::size(kVariables); ++i) {
    if (saved_[i]) {
      ::setenv(kVariables[i], saved_[i]->c_str(), 1);
    } else {
      ::unsetenv(kVariables[i]);
    }
  }
}

void FakeDesktop::SetDefault(const std::string& type, const std::string& desktop_id) {
  std::string name = type;
  // Uses the same mapping as the script's tr, e.g. text/html is stored as defaults/text_html.
  for (char& c : name) c = c == '/' ? '_' : c;
  WriteFileBytes(dir_.path() + "/defaults/" + name, desktop_id + "\n");
}

void FakeDesktop::AddApplication(const std::string& name) {
  WriteFileBytes(dir_.path() + "/share/applications/" + name + ".desktop",
                 "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + dir_.path() +
                     "/bin/record " + name + " %u\n");
}

void FakeDesktop::Hold() {
  WriteFileBytes(dir_.path() + "/hold", "");
}

void FakeDesktop::Release() {
  std::filesystem::remove(dir_.path() + "/hold");
}

void FakeDesktop::ClearLogs() {
  for (const auto& file : std::filesystem::directory_iterator(dir_.path())) {
    // Only the logs go; the defaults, the desktop entries and the hold file stay.
    if (file.path().extension() == ".log") std::filesystem::remove(file.path());
  }
}

std::vector<std::string> FakeDesktop::Log(const std::string& program) const {
  std::istringstream text(ReadFileBytes(dir_.path() + "/" + program + ".log"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  return lines;
}

bool WaitUntil(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  // Runs the event loop in 10 ms slices, so queued events are delivered between checks.
  while (!done() && clock.elapsed() < 10'000) {
    QEventLoop loop;
    QTimer::singleShot(10, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return done();
}

}  // namespace vocabrix::test
