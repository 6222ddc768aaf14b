// Shared helpers for the tests: temporary directories, file bytes, and a recorder that takes
// the place of message boxes.
#pragma once

#include <sys/resource.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <QString>

#include "platform/desktop/MessageBox.h"

namespace vocabrix::test {

// Makes every write beyond `bytes` bytes of a file fail (EFBIG) while it lives: a full disk for
// one test.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
};

// Sets the process's time zone (TZ, then tzset) while it lives, and puts back the one before:
// day rules tested under a zone of the test's choosing.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone);
  ~ScopedTimeZone();
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  bool had_ = false;
  std::string saved_;
};

// A fresh directory under the system's temporary directory, removed with everything in it when
// the object goes. path() ends without a separator.
class TempDir {
 public:
  explicit TempDir(std::string_view name_hint = "vocabrix");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string File(std::string_view name) const { return path_ + "/" + std::string(name); }

 private:
  std::string path_;
};

// For the calling process alone (a child of the test, after fork: the test itself must not
// leave its mount namespace), makes `folder` read-only through a private mount namespace in
// which it is bound read-only onto itself: a condition even root cannot write through. False
// where the process may not (no CAP_SYS_ADMIN); the test is then skipped.
bool MakeFolderReadOnlyHere(const std::string& folder);
// For the calling process alone (a child of the test), makes the kernel answer every open of a
// file without a name (O_TMPFILE) with EOPNOTSUPP, as a file system without such files does
// (a seccomp filter, kept across exec). False where it cannot be set up; the test is skipped.
bool RefuseUnnamedFilesHere();
// For the calling process alone (a child of the test) and what it runs, takes away root's
// power to write where the permission bits forbid it (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH),
// so that a folder without write permission refuses it as it refuses a learner. False where
// it cannot be done; the test is skipped.
bool ObeyPermissionBitsHere();
// For the calling process alone (a child of the test), mounts a file system of `bytes` bytes
// over `folder` in a private mount namespace: a disk that fills up. False where the process
// may not (no CAP_SYS_ADMIN); the test is then skipped.
bool MountSmallDiskHere(const std::string& folder, std::size_t bytes);
// The bytes of the first file under `folder` (other than `except`) this process has open: a
// file being written there, named or not (O_TMPFILE); 0 when there is none.
std::uintmax_t BytesBeingWrittenIn(const std::string& folder, const std::string& except);

// Things that are not regular files, made at a path for the tests of writes that must leave
// them as they are. MakeCharDevice makes a node of the null device (1, 3) where this process
// may (CAP_MKNOD), so that a write that went wrong could not harm the system's /dev/null;
// false where it may not. A socket is a UNIX socket's name, bound and closed again.
bool MakeCharDevice(const std::string& path);
bool MakeSocketFile(const std::string& path);

// The exit status of `body` run in a child process (-1 when it did not exit normally).
int ExitStatusInChild(const std::function<int()>& body);
// Runs `body` in a child process and kills it (SIGKILL) at the moment it calls the `killed_here`
// it is given, which never returns: a kill at a chosen point of real work. Returns 0 once the
// child was killed there; else the status the body returned (kSkippedStatus when it could not
// set up its condition), or -1.
int KillInChild(const std::function<int(const std::function<void()>& killed_here)>& body);
// The exit status a child gives when it could not set up its condition (the test is skipped).
inline constexpr int kSkippedStatus = 77;

bool FileExists(const std::string& path);
// The rows an SQL query returns on the database at `db_path`, each row's cells joined by '|'
// (SQL NULL as "NULL"); empty when the query fails.
std::vector<std::string> QueryRows(const std::string& db_path, const std::string& sql);
// The path of a committed fixture file in tests/fixtures.
std::string FixturePath(std::string_view name);
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, std::string_view bytes);
// `count` bytes of noise, the same for the same seed.
std::string RandomBytes(std::size_t count, unsigned seed);

// Records message boxes instead of showing them, while it lives; answers with `answer`.
class MessageRecorder {
 public:
  struct Message {
    std::string text;  // GBK
    QString caption;
    unsigned type;
  };
  explicit MessageRecorder(int answer = IDOK);
  ~MessageRecorder();
  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;
  const std::vector<Message>& messages() const { return messages_; }
  void clear() { messages_.clear(); }

 private:
  std::vector<Message> messages_;
  MessageBoxPresenter previous_;
};

}  // namespace vocabrix::test
