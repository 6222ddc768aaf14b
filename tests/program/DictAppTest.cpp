// Start-up: single instance, program directory, damaged dictionary, the main window's run.
#include "program/DictApp.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "DictionaryFixture.h"
#include "app/Phonetic.h"
#include "app/ProgramDir.h"
#include "program/PhoneticFont.h"

namespace vocabrix {
namespace {

// Gives each test its own lock folder and program folder, so instance locks and dictionaries of
// different tests stay apart, and records the message boxes shown while the test runs.
class DictAppFixture : public ::testing::Test {
 protected:
  // Writes a one-word dictionary, enough for start-up to open it; a failing ASSERT_TRUE here ends
  // only this helper, not the calling test.
  void WriteDictionary() {
    ASSERT_TRUE(
        test::WriteDictionary(program_.File(kDictionaryFileName), {{1, "abandon", "", 0, "", 1}}));
  }
  // With activate_running_instance left empty a second start goes straight to the refusal message;
  // exe_path names a file inside the program folder, from which start-up takes ProgramDir.
  CDictApp::Options Options(MainWindowRunner run) {
    return {.lock_dir = locks_.path(),
            .exe_path = program_.File("vocabrix"),
            .run_main_window = std::move(run),
            .activate_running_instance = {}};
  }

  test::TempDir locks_{"locks"};
  test::TempDir program_{"program"};
  test::MessageRecorder messages_;
};

// Whether a file descriptor of this process refers to `path`.
bool OpenHere(const std::string& path) {
  // Walks the process's open descriptors in the Linux /proc/self/fd folder and compares each link
  // target with the path; a descriptor that cannot be read just sets error and is skipped.
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    if (std::filesystem::read_symlink(fd.path(), error) == path && !error) return true;
  }
  return false;
}

TEST_F(DictAppFixture, RunsTheMainWindowWithTheDictionaryOpen) {
  WriteDictionary();
  const std::string dictionary = program_.File(kDictionaryFileName);
  int runs = 0;
  CDictApp app(Options([&](CDictApp& running) {
    ++runs;
    EXPECT_EQ(QueryInt(running.dictionary(), "SELECT COUNT(d_id) FROM dict"), 1);
    EXPECT_TRUE(OpenHere(dictionary));
  }));
  // InitInstance runs the main window itself and returns false afterwards; only ExitInstance's
  // status tells success from failure.
  EXPECT_FALSE(app.InitInstance());
  EXPECT_EQ(runs, 1);
  // ProgramDir ends in a slash, ready for file names to be appended.
  EXPECT_EQ(ProgramDir, program_.path() + "/");
  EXPECT_TRUE(messages_.messages().empty());
  EXPECT_EQ(app.ExitInstance(), 0);
  EXPECT_FALSE(OpenHere(dictionary)) << "the dictionary is closed at the exit";
  EXPECT_EQ(app.ExitInstance(), 0);  // twice is harmless
}

TEST_F(DictAppFixture, SecondInstanceIsRefusedWhileTheFirstRuns) {
  WriteDictionary();
  int second_runs = 0;
  {
    // The second instance starts while the first is still inside its main window run, so the
    // first's instance lock is held.
    CDictApp first(Options([&](CDictApp&) {
      CDictApp second(Options([&](CDictApp&) { ++second_runs; }));
      EXPECT_FALSE(second.InitInstance());
      EXPECT_EQ(second.ExitInstance(), 1);  // the process ends with a failure status
    }));
    first.InitInstance();
    EXPECT_EQ(first.ExitInstance(), 0);
  }
  EXPECT_EQ(second_runs, 0);
  ASSERT_EQ(messages_.messages().size(), 1u);
  const auto& message = messages_.messages()[0];
  EXPECT_EQ(message.text, "application has the same instance, can't run...close it!");
  EXPECT_EQ(message.type, static_cast<unsigned>(MB_ICONERROR));
  EXPECT_EQ(message.caption, QStringLiteral("vocabrix"));

  // Once the first process has ended (its application object gone), the next start runs.
  int third_runs = 0;
  // A third start after the first application object has been destroyed succeeds, so the lock is
  // released with that object, within the same process.
  CDictApp third(Options([&](CDictApp&) { ++third_runs; }));
  third.InitInstance();
  EXPECT_EQ(third_runs, 1);
}

// A second start asks the running instance to show itself; only when that fails does it refuse
// with the message. The first start never asks.
TEST_F(DictAppFixture, ASecondStartHandedToTheRunningInstanceEndsSilentlyWithStatus0) {
  WriteDictionary();
  struct Row {
    const char* name;
    bool running_instance_answers;
    int exit_code;
    std::size_t messages;
  };
  // With an answering running instance the second start ends silently with status 0; without one
  // it falls back to the refusal and status 1. In both rows the first start never calls its own
  // activate_running_instance.
  for (const Row& row : {Row{"the running instance shows itself", true, 0, 0},
                         Row{"no running instance answers", false, 1, 1}}) {
    SCOPED_TRACE(row.name);
    messages_.clear();
    int asked_first = 0;
    int asked_second = 0;
    int second_runs = 0;
    CDictApp::Options first_options = Options([&](CDictApp&) {
      CDictApp::Options second_options = Options([&](CDictApp&) { ++second_runs; });
      second_options.activate_running_instance = [&] {
        ++asked_second;
        return row.running_instance_answers;
      };
      CDictApp second(std::move(second_options));
      EXPECT_FALSE(second.InitInstance());
      EXPECT_EQ(second.ExitInstance(), row.exit_code);
    });
    first_options.activate_running_instance = [&] {
      ++asked_first;
      return true;
    };
    CDictApp first(std::move(first_options));
    first.InitInstance();
    EXPECT_EQ(first.ExitInstance(), 0);
    EXPECT_EQ(asked_first, 0);
    EXPECT_EQ(asked_second, 1);
    EXPECT_EQ(second_runs, 0);
    EXPECT_EQ(messages_.messages().size(), row.messages);
  }
}

TEST_F(DictAppFixture, LockFileLeftBehindDoesNotBlockTheStart) {
  WriteDictionary();
  // An empty lock file from an earlier run does not by itself count as a running instance.
  test::WriteFileBytes(locks_.File("Vocabrix.lock"), "");
  int runs = 0;
  CDictApp app(Options([&](CDictApp&) { ++runs; }));
  app.InitInstance();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(messages_.messages().empty());
}

TEST_F(DictAppFixture, DamagedDictionaryShowsTheMessageAndCreatesNothing) {
  // No file, an empty file and a file whose header is not the SQLite format 3 one all fail to
  // open, and start-up must not create a dictionary in their place.
  const char* const contents[] = {nullptr, "", "SQLite format 2\0 garbage garbage garbage"};
  for (const char* bytes : contents) {
    std::string path = program_.File(kDictionaryFileName);
    std::remove(path.c_str());
    if (bytes) test::WriteFileBytes(path, bytes);
    messages_.clear();
    int runs = 0;
    CDictApp app(Options([&](CDictApp&) { ++runs; }));
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(app.ExitInstance(), 1);
    EXPECT_EQ(runs, 0);
    ASSERT_EQ(messages_.messages().size(), 1u);
    EXPECT_EQ(messages_.messages()[0].text, "程序文件损坏,请重新安装...");
    EXPECT_EQ(test::FileExists(path), bytes != nullptr);
  }
}

TEST(PhoneticFont, LoadsFromAProgramFolderNamedInGbk) {
  // Any TrueType font stands in for the phonetic font: only finding and loading it is tested.
  const std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (!std::filesystem::exists(font)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  test::TempDir dir("phoneticfont");
  // The folder name is in GBK bytes, so the font path must reach the file system as the same
  // bytes, not be read as UTF-8.
  const std::string program_dir = dir.File("\xB4\xCA\xBF\xE2") + "/";  // GBK, not UTF-8
  std::filesystem::create_directory(program_dir);
  // Failing while the folder is still empty shows that the later success comes from the copied
  // file.
  EXPECT_FALSE(LoadPhoneticFont(program_dir)) << "no font there yet";
  std::filesystem::copy_file(font, program_dir + kPhoneticFontFile);
  EXPECT_TRUE(LoadPhoneticFont(program_dir));
}

}  // namespace
}  // namespace vocabrix
