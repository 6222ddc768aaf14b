// Program directory, time texts and directory listing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <set>

#include "TestSupport.h"
#include "app/DirList.h"
#include "app/ProgramDir.h"
#include "app/TimeText.h"

namespace vocabrix {
namespace {

// Each path keeps everything up to and including its last '/', so a path without one gives an
// empty text and a file at the root gives "/".
TEST(ProgramDir, IsTheDirectoryOfTheExecutableWithItsSeparator) {
  struct Case {
    const char* name;
    const char* path;
    const char* expected;
  };
  const Case cases[] = {
      {"plain", "/opt/vocabrix/vocabrix", "/opt/vocabrix/"},
      {"root", "/vocabrix", "/"},
      {"no separator", "vocabrix", ""},
      // UTF-8 bytes of a Chinese directory name; 0x5C (backslash) and 0x2F never occur inside
      // a UTF-8 sequence, and the path is never scanned with the GBK rules.
      {"multi-byte directory", "/home/\xE5\xAD\xA6\xE4\xB9\xA0/v",
       "/home/\xE5\xAD\xA6\xE4\xB9\xA0/"},
      {"gbk-looking bytes before a separator", "/d/\x95\x5C/v", "/d/\x95\x5C/"},
  };
  for (const Case& c : cases) EXPECT_EQ(ProgramDirFromPath(c.path), c.expected) << c.name;
}

TEST(ProgramDir, InitUsesTheRealExecutablePath) {
  // InitProgramDir fills the global ProgramDir; rfind at position 0 checks that it is a prefix of
  // the executable's own path.
  InitProgramDir();
  ASSERT_FALSE(ProgramDir.empty());
  EXPECT_EQ(ProgramDir.back(), '/');
  EXPECT_EQ(ExecutablePath().rfind(ProgramDir, 0), 0u);
}

TEST(TimeText, FormatsByKind) {
  // The expected texts are UTC, so TZ is set and tzset called before any formatting reads local
  // time.
  setenv("TZ", "UTC", 1);
  tzset();
  const std::time_t t = 1700000000;  // 2023-11-14 22:13:20 UTC
  struct Case {
    int kind;
    const char* expected;
  };
  // Kinds outside 0 to 4, here -1 and 9, fall back to the compact form of kind 4.
  const Case cases[] = {{0, "2023-11-14 22:13:20"}, {1, "22:13"},          {2, "22:13:20"},
                        {3, "2023-11-14"},          {4, "20231114221320"}, {-1, "20231114221320"},
                        {9, "20231114221320"}};
  for (const Case& c : cases) EXPECT_EQ(FormatTimeText(t, c.kind), c.expected) << c.kind;
}

TEST(TimeText, NonPositiveTimesAreEmptyAndKindFiveShowsTheClock) {
  EXPECT_EQ(FormatTimeText(0, 0), "");
  EXPECT_EQ(FormatTimeText(-5, 5), "");
  std::string clock = FormatTimeText(1, 5);
  ASSERT_EQ(clock.size(), 12u) << clock;  // hh:mm:ss.mmm of now, not of the time given
  EXPECT_EQ(clock[2], ':');
  EXPECT_EQ(clock[8], '.');
}

std::set<std::string> ListNames(const std::string& path) {
  std::set<std::string> names;
  DirListing* listing = DirOpen(path.c_str());
  EXPECT_NE(listing, nullptr);
  // Entries must be numbered 1, 2, 3 and so on in the order DirNext returns them, and name_len
  // must equal the C string's length.
  int expected_number = 1;
  while (const DirEntry* entry = DirNext(listing)) {
    EXPECT_EQ(entry->number, expected_number++);
    EXPECT_EQ(entry->name_len, std::string(entry->name).size());
    names.insert(entry->name);
  }
  EXPECT_EQ(DirNext(listing), nullptr);  // stays at its end
  DirClose(listing);
  return names;
}

TEST(DirList, ListsEveryEntryWithOrWithoutTrailingSeparator) {
  test::TempDir dir;
  test::WriteFileBytes(dir.File("idx_1"), "x");
  test::WriteFileBytes(dir.File("dat_1"), "y");
  // "." and ".." are listed like files, so a directory with two files gives four names.
  const std::set<std::string> expected = {".", "..", "idx_1", "dat_1"};
  EXPECT_EQ(ListNames(dir.path()), expected);
  // A trailing separator on the path must not change the listing.
  EXPECT_EQ(ListNames(dir.path() + "/"), expected);
}

TEST(DirList, MissingDirectoryIsAnEndedListingAndNullIsAccepted) {
  // A directory that does not exist still gives a listing, one that has already ended, rather than
  // null.
  DirListing* listing = DirOpen("/nonexistent/vocabrix/study/");
  ASSERT_NE(listing, nullptr);
  EXPECT_EQ(DirNext(listing), nullptr);
  DirClose(listing);
  EXPECT_EQ(DirNext(nullptr), nullptr);
  DirClose(nullptr);
}

}  // namespace
}  // namespace vocabrix
