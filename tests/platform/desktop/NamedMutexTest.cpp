/*
 * Tests a lock named by a string within a directory. A second holder of the same name sees it
 * taken while the first holder lives. The name is free again once its holder is destroyed or its
 * process is killed. Without XDG_RUNTIME_DIR, the lock goes into a 0700 per-user directory under
 * TMPDIR, and one that is unsafe is refused.
 */
#include "platform/desktop/NamedMutex.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "TestSupport.h"

namespace vocabrix {
namespace {

TEST(NamedMutex, SecondHolderSeesTheNameTakenWhileTheFirstLives) {
  test::TempDir dir;
  // This is held through a unique_ptr so that the reset below can end the first holder mid-test.
  auto first = std::make_unique<CNamedMutex>(dir.path());
  ASSERT_TRUE(first->Create("Vocabrix"));
  EXPECT_FALSE(first->AlreadyExisted());

  CNamedMutex second(dir.path());
  ASSERT_TRUE(second.Create("Vocabrix"));
  EXPECT_TRUE(second.AlreadyExisted());

  CNamedMutex other_name(dir.path());
  ASSERT_TRUE(other_name.Create("Other"));
  EXPECT_FALSE(other_name.AlreadyExisted());

  first.reset();
  CNamedMutex third(dir.path());
  ASSERT_TRUE(third.Create("Vocabrix"));
  EXPECT_FALSE(third.AlreadyExisted());
}

TEST(NamedMutex, LockOfAKilledProcessIsTakenOver) {
  test::TempDir dir;
  // The child writes one byte once it holds the lock, so the parent checks only after the lock is
  // really taken.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    CNamedMutex held(dir.path());
    held.Create("Vocabrix");
    char byte = held.AlreadyExisted() ? 'n' : 'y';
    (void)!write(ready[1], &byte, 1);
    // The child keeps the lock here until it is killed, so its destructor never runs.
    pause();
    _exit(0);
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  EXPECT_EQ(byte, 'y');
  {
    CNamedMutex while_alive(dir.path());
    ASSERT_TRUE(while_alive.Create("Vocabrix"));
    EXPECT_TRUE(while_alive.AlreadyExisted());
  }
  // SIGKILL skips every destructor and leaves the lock file behind. waitpid reaps the child so
  // that it is gone before the checks below.
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(ready[0]);
  close(ready[1]);

  // The lock file is still there, but nobody holds it.
  EXPECT_TRUE(test::FileExists(dir.File("Vocabrix.lock")));
  CNamedMutex after(dir.path());
  ASSERT_TRUE(after.Create("Vocabrix"));
  EXPECT_FALSE(after.AlreadyExisted());
}

// Without a runtime directory the lock goes into a private per-user directory, never into a
// shared one under a name that another user could take first.
class NamedMutexFallback : public ::testing::Test {
 protected:
  void SetUp() override {
    // These are saved so that TearDown can restore the environment for the next tests. A variable
    // that was unset stays nullopt and is unset again.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) saved_runtime_ = runtime;
    if (const char* tmp = std::getenv("TMPDIR")) saved_tmp_ = tmp;
    unsetenv("XDG_RUNTIME_DIR");
    // With TMPDIR pointing at a fresh temporary directory, the fallback's per-user directory is
    // made there and not in the real one.
    setenv("TMPDIR", tmp_.path().c_str(), 1);
  }
  void TearDown() override {
    Restore("XDG_RUNTIME_DIR", saved_runtime_);
    Restore("TMPDIR", saved_tmp_);
  }
  static void Restore(const char* name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  // The name comes from the user id, for example vocabrix-1000 for uid 1000.
  std::string PrivateDir() const { return tmp_.File("vocabrix-" + std::to_string(getuid())); }

  test::TempDir tmp_;
  std::optional<std::string> saved_runtime_;
  std::optional<std::string> saved_tmp_;
};

TEST_F(NamedMutexFallback, LockLivesInAPrivateDirectory) {
  CNamedMutex first;
  ASSERT_TRUE(first.Create("Vocabrix"));
  EXPECT_EQ(first.path(), PrivateDir() + "/Vocabrix.lock");
  struct stat info {};
  ASSERT_EQ(lstat(PrivateDir().c_str(), &info), 0);
  // Only the permission bits are compared: read, write and search for the owner, and nothing for
  // group or others.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  CNamedMutex second;
  ASSERT_TRUE(second.Create("Vocabrix"));
  EXPECT_TRUE(second.AlreadyExisted());
}

TEST_F(NamedMutexFallback, AnUnsafeDirectoryUnderTheNameIsNotUsed) {
  struct Case {
    const char* name;
    void (*prepare)(const std::string& dir, const std::string& elsewhere);
  };
  const Case cases[] = {
      {"open to others",
       [](const std::string& dir, const std::string&) {
         mkdir(dir.c_str(), 0700);
         chmod(dir.c_str(), 0777);
       }},
      {"a link to another directory",
       [](const std::string& dir, const std::string& elsewhere) {
         mkdir(elsewhere.c_str(), 0700);
         symlink(elsewhere.c_str(), dir.c_str());
       }},
      {"a file", [](const std::string& dir, const std::string&) { test::WriteFileBytes(dir, ""); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from nothing, since a previous case's leftovers would change what Create
    // finds.
    std::filesystem::remove_all(PrivateDir());
    std::filesystem::remove_all(tmp_.File("elsewhere"));
    c.prepare(PrivateDir(), tmp_.File("elsewhere"));
    CNamedMutex mutex;
    EXPECT_FALSE(mutex.Create("Vocabrix"));
    EXPECT_FALSE(mutex.AlreadyExisted());
    // Create must not make a lock file by following the link into the other directory.
    EXPECT_FALSE(test::FileExists(tmp_.File("elsewhere/Vocabrix.lock")));
  }
}

}  // namespace
}  // namespace vocabrix
