// Where the study archives live: beside a portable copy, per user (XDG) when the program
// directory's study folder cannot be written, and what happens when the per-user folder cannot
// be made. Real folders; the environment and the account's home are the test's.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <map>

#include "TestSupport.h"
#include "app/StudyHome.h"

namespace vocabrix {
namespace {

// An environment of the given variables and account home.
UserEnvironment Environment(std::map<std::string, std::string> variables,
                            std::string account_home = {}) {
  return {.variable = [variables](const char* name) -> std::optional<std::string> {
            const auto found = variables.find(name);
            if (found == variables.end()) return std::nullopt;
            return found->second;
          },
          .account_home = [account_home] { return account_home; }};
}

mode_t Mode(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST(StudyHome, TheUserDataFolderFollowsTheXdgRules) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> variables;
    std::string account_home;
    std::string expected;
  };
  const Case cases[] = {
      {"xdg_data_home",
       {{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/home/u"}},
       "/a",
       "/x/data/vocabrix/"},
      {"xdg_data_home_with_slash", {{"XDG_DATA_HOME", "/x/data/"}}, "", "/x/data/vocabrix/"},
      {"relative_xdg_is_ignored",
       {{"XDG_DATA_HOME", "data"}, {"HOME", "/home/u"}},
       "",
       "/home/u/.local/share/vocabrix/"},
      {"empty_xdg_is_ignored",
       {{"XDG_DATA_HOME", ""}, {"HOME", "/home/u/"}},
       "",
       "/home/u/.local/share/vocabrix/"},
      {"home_unset_takes_the_account", {}, "/var/lib/u", "/var/lib/u/.local/share/vocabrix/"},
      {"relative_home_takes_the_account",
       {{"HOME", "u"}},
       "/var/lib/u",
       "/var/lib/u/.local/share/vocabrix/"},
      {"root_home", {{"HOME", "/"}}, "", "/.local/share/vocabrix/"},
      {"no_home_at_all", {}, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UserDataDir(Environment(c.variables, c.account_home)), c.expected) << c.name;
  }
}

class StudyHomeTest : public ::testing::Test {
 protected:
  // With no umask, a folder's mode is what the code asked for: 0700, not a wider mode the
  // usual umask would have narrowed.
  void SetUp() override {
    std::filesystem::create_directories(program_);
    old_umask_ = ::umask(0);
  }
  void TearDown() override { ::umask(old_umask_); }
  test::TempDir dir_{"vocabrix-home"};
  const std::string program_ = dir_.File("program/");
  const std::string data_ = dir_.File("data");  // not made: the first per-user use makes it
  mode_t old_umask_ = 0;
};

TEST_F(StudyHomeTest, APortableCopyKeepsItsStudyFolderAndMakesNothingElse) {
  std::filesystem::create_directory(program_ + "study");
  const StudyHome home = FindStudyHome(program_, Environment({{"XDG_DATA_HOME", data_}}));
  EXPECT_EQ(home.dir, program_);
  EXPECT_EQ(home.error, 0);
  EXPECT_FALSE(test::FileExists(data_));
}

TEST_F(StudyHomeTest, WithoutAStudyFolderBesideTheProgramTheArchivesArePrivateToTheUser) {
  // Missing, or a file in its place: either way the program's own study folder is not usable.
  for (const bool study_is_a_file : {false, true}) {
    SCOPED_TRACE(study_is_a_file ? "study is a file" : "no study folder");
    std::filesystem::remove_all(data_);
    if (study_is_a_file) test::WriteFileBytes(program_ + "study", "");
    const StudyHome home = FindStudyHome(program_, Environment({{"XDG_DATA_HOME", data_}}));
    EXPECT_EQ(home.dir, data_ + "/vocabrix/");
    EXPECT_EQ(home.error, 0);
    // Every folder it made is the user's alone.
    for (const std::string& made : {data_, data_ + "/vocabrix", data_ + "/vocabrix/study"}) {
      EXPECT_EQ(Mode(made), 0700u) << made;
    }
  }
  // A second start finds the folder made and leaves its mode as the user set it.
  ::chmod((data_ + "/vocabrix/study").c_str(), 0750);
  EXPECT_EQ(FindStudyHome(program_, Environment({{"XDG_DATA_HOME", data_}})).dir,
            data_ + "/vocabrix/");
  EXPECT_EQ(Mode(data_ + "/vocabrix/study"), 0750u);
}

TEST_F(StudyHomeTest, AReadOnlyProgramDirectoryKeepsTheArchivesPerUserEvenForRoot) {
  std::filesystem::create_directory(program_ + "study");
  const UserEnvironment environment = Environment({{"XDG_DATA_HOME", data_}});
  const int status = test::ExitStatusInChild([&] {
    if (!test::MakeFolderReadOnlyHere(program_)) return test::kSkippedStatus;
    const StudyHome home = FindStudyHome(program_, environment);
    return home.dir == data_ + "/vocabrix/" && home.error == 0 ? 0 : 1;
  });
  if (status == test::kSkippedStatus) GTEST_SKIP() << "no private read-only mount here";
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(std::filesystem::is_directory(data_ + "/vocabrix/study"));
}

TEST_F(StudyHomeTest, WhenThePerUserFolderCannotBeMadeTheProgramDirectoryIsNamedWithTheError) {
  test::WriteFileBytes(data_, "a file where the data folder should be");
  struct Case {
    const char* name;
    UserEnvironment environment;
    int error;
    std::string failed_folder;
  };
  const Case cases[] = {
      {"xdg_data_home_is_a_file", Environment({{"XDG_DATA_HOME", data_}}), ENOTDIR,
       data_ + "/vocabrix/study/"},
      {"home_is_a_file", Environment({{"HOME", data_}}), ENOTDIR,
       data_ + "/.local/share/vocabrix/study/"},
      {"no_home_known", Environment({}), ENOENT, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StudyHome home = FindStudyHome(program_, c.environment);
    EXPECT_EQ(home.dir, program_);
    EXPECT_EQ(home.error, c.error);
    EXPECT_EQ(home.failed_folder, c.failed_folder);
  }
  EXPECT_FALSE(test::FileExists(program_ + "study"));
}

TEST_F(StudyHomeTest, WithoutHomeTheAccountsHomeFolderIsUsed) {
  const std::string account = dir_.File("account");
  std::filesystem::create_directory(account);
  const StudyHome home = FindStudyHome(program_, Environment({}, account));
  EXPECT_EQ(home.dir, account + "/.local/share/vocabrix/");
  EXPECT_TRUE(std::filesystem::is_directory(home.dir + "study"));
}

}  // namespace
}  // namespace vocabrix
