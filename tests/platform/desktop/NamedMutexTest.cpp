#include "platform/desktop/NamedMutex.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TestSupport.h"

namespace vocabrix {
namespace {

TEST(NamedMutex, SecondHolderSeesTheNameTakenWhileTheFirstLives) {
  test::TempDir dir;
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
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    CNamedMutex held(dir.path());
    held.Create("Vocabrix");
    char byte = held.AlreadyExisted() ? 'n' : 'y';
    (void)!write(ready[1], &byte, 1);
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

}  // namespace
}  // namespace vocabrix
