// A desktop of the test's own for the programs that links start: xdg-mime and xdg-open on PATH
// and desktop entries in an applications folder, all in a temporary folder, each recording what
// it was asked. While the object lives, PATH starts with its folder and XDG_DATA_HOME and
// XDG_DATA_DIRS name only its data folder; they are restored when it goes.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace vocabrix::test {

class FakeDesktop {
 public:
  FakeDesktop();
  ~FakeDesktop();
  FakeDesktop(const FakeDesktop&) = delete;
  FakeDesktop& operator=(const FakeDesktop&) = delete;

  // The desktop entry xdg-mime names as the default for `type` ("text/html",
  // "x-scheme-handler/mailto"); without one it names nothing, as xdg-mime does (status 0, no
  // output).
  void SetDefault(const std::string& type, const std::string& desktop_id);
  // A desktop entry "NAME.desktop" whose program records its arguments under NAME.
  void AddApplication(const std::string& name);
  // While held, xdg-mime has recorded its question but does not answer.
  void Hold();
  void Release();

  // The lines `program` ("xdg-mime", "xdg-open" or an application's NAME) recorded, one a start:
  // its arguments joined by spaces.
  std::vector<std::string> Log(const std::string& program) const;
  void ClearLogs();

 private:
  TempDir dir_{"vocabrix-desktop"};
  std::optional<std::string> saved_[3];
};

// Runs the event loop until `done` holds or 10 seconds have passed; returns `done()`.
bool WaitUntil(const std::function<bool()>& done);

}  // namespace vocabrix::test
