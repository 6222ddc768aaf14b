// The file operations under the archive store: new files that appear whole and locked, the
// clean-up that removes only files nobody holds, and writes that never go through a second name.
#include "study/ArchiveFiles.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "TestSupport.h"

namespace vocabrix {
namespace {

class ArchiveFilesTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return dir_.File(name); }
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }
  // Whether a lock of the file at `path` can be had now, through a descriptor of its own.
  bool LockIsFree(const std::string& path) const {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_GE(fd, 0) << path;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
  }
  // Draws the names of `names` in turn.
  static std::function<std::string()> Drawing(std::vector<std::string> names) {
    auto next = std::make_shared<std::size_t>(0);
    return [names, next] { return names[(*next)++ % names.size()]; };
  }

  test::TempDir dir_{"archive-files"};
  const std::string folder_ = dir_.path() + "/";
};

TEST_F(ArchiveFilesTest, NewFileTakesAFreeNameWholeAndLocked) {
  test::WriteFileBytes(Path("dat_taken"), "old");
  HeldLock lock;
  const std::string name =
      CreateFileWhole(folder_, "new bytes", Drawing({"dat_taken", "dat_free"}), 5, &lock);
  ASSERT_EQ(name, "dat_free");
  EXPECT_EQ(test::ReadFileBytes(Path("dat_taken")), "old");
  EXPECT_EQ(test::ReadFileBytes(Path("dat_free")), "new bytes");
  EXPECT_EQ(Names(), (std::set<std::string>{"dat_taken", "dat_free"}));  // no temporary file
  struct stat info {};
  ASSERT_EQ(::stat(Path("dat_free").c_str(), &info), 0);
  EXPECT_EQ(info.st_nlink, 1u);
  // The lock came with the name and stays until the creator lets it go.
  EXPECT_TRUE(lock.held());
  EXPECT_FALSE(LockIsFree(Path("dat_free")));
  lock = HeldLock();
  EXPECT_TRUE(LockIsFree(Path("dat_free")));

  // Without a place for the lock it ends with the call.
  ASSERT_EQ(CreateFileWhole(folder_, "", Drawing({"idx_1"}), 1), "idx_1");
  EXPECT_TRUE(LockIsFree(Path("idx_1")));

  // Every name taken: nothing new, nothing replaced.
  errno = 0;
  EXPECT_EQ(CreateFileWhole(folder_, "x", Drawing({"dat_taken", "dat_free"}), 4, &lock), "");
  EXPECT_EQ(errno, EEXIST);
  EXPECT_FALSE(lock.held());
  EXPECT_EQ(Names(), (std::set<std::string>{"dat_taken", "dat_free", "idx_1"}));
  EXPECT_EQ(test::ReadFileBytes(Path("dat_free")), "new bytes");
  // A link under the name is taken as well, never followed or replaced.
  ASSERT_EQ(::symlink("dat_missing", Path("dat_link").c_str()), 0);
  EXPECT_EQ(CreateFileWhole(folder_, "x", Drawing({"dat_link"}), 1), "");
  EXPECT_FALSE(test::FileExists(Path("dat_missing")));
}

TEST_F(ArchiveFilesTest, RemovesOnlyARegularFileNobodyHolds) {
  const std::string path = Path("dat_x");
  const std::string other = Path("other");
  struct Case {
    const char* name;
    std::function<void()> make;
    // Asked while the lock is held; `path` is the file's name.
    std::function<bool()> may_remove;
    bool removed;
    const char* bytes_after = nullptr;  // what the file at `path` holds afterwards, if checked
  };
  int held_fd = -1;
  const Case cases[] = {
      {"free", [&] { test::WriteFileBytes(path, "d"); }, [] { return true; }, true},
      {"refused", [&] { test::WriteFileBytes(path, "d"); }, [] { return false; }, false, "d"},
      {"held_elsewhere",
       [&] {
         test::WriteFileBytes(path, "d");
         held_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
         ASSERT_EQ(::flock(held_fd, LOCK_EX), 0);
       },
       [] { return true; }, false, "d"},
      // The name leads to another file by the time the lock is had: that file stays.
      {"name_taken_meanwhile", [&] { test::WriteFileBytes(path, "d"); },
       [&] {
         test::WriteFileBytes(other, "another file");
         EXPECT_EQ(::rename(other.c_str(), path.c_str()), 0);
         return true;
       },
       false, "another file"},
      {"link", [&] { ASSERT_EQ(::symlink("target", path.c_str()), 0); }, [] { return true; },
       false},
      {"directory", [&] { ASSERT_TRUE(std::filesystem::create_directory(path)); },
       [] { return true; }, false},
      // Opening a FIFO could block or wake its reader: it is never opened.
      {"fifo", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, [] { return true; }, false},
  };
  test::WriteFileBytes(Path("target"), "target");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(path);
    c.make();
    const auto before = std::filesystem::symlink_status(path).type();
    EXPECT_EQ(RemoveUnlessHeld(path, c.may_remove), c.removed);
    const auto after = std::filesystem::symlink_status(path).type();
    EXPECT_EQ(after, c.removed ? std::filesystem::file_type::not_found : before);
    if (c.bytes_after) {
      EXPECT_EQ(test::ReadFileBytes(path), c.bytes_after);
    }
    if (held_fd >= 0) ::close(std::exchange(held_fd, -1));
  }
  EXPECT_EQ(test::ReadFileBytes(Path("target")), "target");
}

// A data file hard-linked to a file elsewhere took the marks into that file.
TEST_F(ArchiveFilesTest, ByteIsNeverWrittenThroughASecondName) {
  const std::string path = Path("dat_x");
  const std::string outside = Path("outside");
  test::WriteFileBytes(outside, "abc");
  ASSERT_EQ(::link(outside.c_str(), path.c_str()), 0);
  errno = 0;
  EXPECT_FALSE(WriteByteAt(path, 1, 'X'));
  EXPECT_EQ(errno, EMLINK);
  EXPECT_EQ(test::ReadFileBytes(outside), "abc");
  char byte = 0;
  EXPECT_FALSE(ReadFileAt(path, 1, &byte, 1, OtherNames::kRefused));
  EXPECT_TRUE(ReadFileAt(path, 1, &byte, 1, OtherNames::kAllowed));
  EXPECT_EQ(byte, 'b');
  // Once it is the file's only name, it is an archive file like any other.
  ASSERT_EQ(::unlink(outside.c_str()), 0);
  EXPECT_TRUE(WriteByteAt(path, 1, 'X'));
  EXPECT_TRUE(ReadFileAt(path, 1, &byte, 1, OtherNames::kRefused));
  EXPECT_EQ(byte, 'X');
}

// Appends to files of records of a made-up kind, four bytes "R??." that may lie anywhere (damage
// moves them): only bytes after the last record that checks, fewer than a record, are cut; damage
// at the end stays; and the new record is kept apart from damage that would complete a record
// with its first bytes.
TEST_F(ArchiveFilesTest, AnAppendCutsOnlyATornRecordAndIsNeverReadAsPartOfAnother) {
  const auto checks = [](const unsigned char* r) { return r[0] == 'R' && r[3] == '.'; };
  struct Case {
    const char* name;
    std::string before;
    std::string after;
  } cases[] = {
      {"no file yet", "", "Rx.."},
      {"behind the last record", "Rab.", "Rab.Rx.."},
      {"a torn record cut", "Rab.Rc.", "Rab.Rx.."},
      {"a torn record alone cut", "Rc", "Rx.."},
      {"a record out of step kept", "Rab.zRcd.R", "Rab.zRcd.Rx.."},
      {"damage at the end kept", "Rab.zzzz", "Rab.zzzzRx.."},
      {"no record at all", "zzzzzz", "zzzzzzRx.."},
      // "R" and "Rx." would read as "RRx.", and the new record inside it be skipped.
      {"damage ending like a record's start", "Rab.zzzzR", std::string("Rab.zzzzR\0Rx..", 14)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Path("records");
    ::unlink(path.c_str());
    if (!c.before.empty()) test::WriteFileBytes(path, c.before);
    ASSERT_TRUE(AppendRecord(path, "Rx..", checks, [] { return true; }));
    EXPECT_EQ(test::ReadFileBytes(path), c.after);
  }
  // Where every window checks, no place keeps the new record apart: nothing is written.
  test::WriteFileBytes(Path("records"), "Rab.Rcd");
  EXPECT_FALSE(AppendRecord(
      Path("records"), "Rx..", [](const unsigned char*) { return true; }, [] { return true; }));
  EXPECT_EQ(errno, EILSEQ);
  EXPECT_EQ(test::ReadFileBytes(Path("records")), "Rab.Rcd");
}

// A replacement renamed its file over a device, a FIFO or a socket just as over a file (as root,
// over a system's device node). Only a regular file, a link (as a name) or nothing is replaced;
// anything else stays as it was and is never opened (a FIFO would block the open).
TEST_F(ArchiveFilesTest, ReplaceLeavesWhatIsNotARegularFileAsItIs) {
  const std::string path = Path("target");
  const std::string linked = Path("linked");
  struct Case {
    const char* name;
    std::function<bool()> make;  // false: cannot be made here, the row is skipped
    int error;                   // 0: replaced
    bool exists = true;          // something stands at the name before
  };
  const Case cases[] = {
      {"char_device", [&] { return test::MakeCharDevice(path); }, EINVAL},
      {"fifo", [&] { return ::mkfifo(path.c_str(), 0600) == 0; }, EINVAL},
      {"socket", [&] { return test::MakeSocketFile(path); }, EINVAL},
      {"folder", [&] { return std::filesystem::create_directory(path); }, EISDIR},
      {"nothing", [] { return true; }, 0, false},
      {"regular_file",
       [&] {
         test::WriteFileBytes(path, "old");
         return ::chmod(path.c_str(), 0600) == 0;
       },
       0},
      // The link's name takes the file; what it leads to is untouched.
      {"link_to_a_file", [&] { return ::symlink(linked.c_str(), path.c_str()) == 0; }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(path);
    test::WriteFileBytes(linked, "linked");
    if (!c.make()) continue;  // a device node needs CAP_MKNOD
    struct stat before {};
    ASSERT_EQ(::lstat(path.c_str(), &before) == 0, c.exists);
    errno = 0;
    EXPECT_EQ(ReplaceFileAtomically(path, "new"), c.error == 0);
    if (c.error != 0) {
      EXPECT_EQ(errno, c.error);
    }
    struct stat after {};
    ASSERT_EQ(::lstat(path.c_str(), &after), 0);
    if (c.error != 0) {
      EXPECT_EQ(after.st_mode, before.st_mode);
      EXPECT_EQ(after.st_ino, before.st_ino);
    } else {
      EXPECT_TRUE(S_ISREG(after.st_mode));
      EXPECT_EQ(test::ReadFileBytes(path), "new");
      EXPECT_EQ(after.st_mode & 0777, S_ISREG(before.st_mode) ? before.st_mode & 0777 : 0644);
    }
    EXPECT_EQ(test::ReadFileBytes(linked), "linked");
    EXPECT_EQ(Names(), (std::set<std::string>{"target", "linked"}));
  }
}

// A replacement killed while it wrote left its temporary file (an export: megabytes) in the
// folder for good. Its bytes now go to a file without a name, which a kill takes away; where
// the file system has none, to a named temporary file that the folder's next sweep removes.
TEST_F(ArchiveFilesTest, KilledReplaceLeavesNothingBehind) {
  const std::string path = Path("package");
  const std::string piece(1 << 20, 'n');
  struct Case {
    const char* name;
    bool unnamed_files;  // the file system has them
  };
  for (const Case& c : {Case{"unnamed_file", true}, Case{"named_fallback", false}}) {
    SCOPED_TRACE(c.name);
    test::WriteFileBytes(path, "the old package");
    const int killed = test::KillInChild([&](const std::function<void()>& killed_here) {
      if (!c.unnamed_files && !test::RefuseUnnamedFilesHere()) return test::kSkippedStatus;
      ReplaceFileAtomicallyFrom(path, [&](const ByteSink& sink) {
        for (int i = 0; i < 4; ++i) {
          if (!sink(piece)) return false;
        }
        killed_here();  // four megabytes written
        return false;
      });
      return 1;
    });
    if (killed == test::kSkippedStatus) GTEST_SKIP() << "no seccomp filter here";
    ASSERT_EQ(killed, 0);
    EXPECT_EQ(test::ReadFileBytes(path), "the old package");
    std::set<std::string> left = Names();
    left.erase("package");
    if (c.unnamed_files) {
      EXPECT_TRUE(left.empty());
    } else {
      // The named temporary file, whole as far as it got, with its lock gone.
      ASSERT_EQ(left.size(), 1u);
      EXPECT_TRUE(left.begin()->starts_with(".tmp-vocabrix-")) << *left.begin();
      EXPECT_EQ(std::filesystem::file_size(Path(*left.begin())), 4 * piece.size());
      RemoveStaleTemporaries(folder_);
    }
    EXPECT_EQ(Names(), std::set<std::string>{"package"});

    // The same way, a replacement that completes leaves the new file and nothing else.
    EXPECT_EQ(test::ExitStatusInChild([&] {
                if (!c.unnamed_files && !test::RefuseUnnamedFilesHere()) return 2;
                return ReplaceFileAtomically(path, "the new package") ? 0 : 1;
              }),
              0);
    EXPECT_EQ(test::ReadFileBytes(path), "the new package");
    EXPECT_EQ(Names(), std::set<std::string>{"package"});
  }
}

}  // namespace
}  // namespace vocabrix
