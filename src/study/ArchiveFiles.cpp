#include "study/ArchiveFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "app/DirList.h"

namespace vocabrix {
namespace {

// Closes a descriptor when it goes out of scope.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Hands the descriptor over to the caller.
  int Release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Closes now and reports whether the close (the last chance for a write error) succeeded.
  bool Close() {
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Removes a file this code created, leaving errno telling why the work failed.
void RemoveKeepingErrno(const std::string& path) {
  int saved = errno;
  ::unlink(path.c_str());
  errno = saved;
}

bool IsRegularFile(int fd, struct stat& info) {
  if (::fstat(fd, &info) != 0) return false;
  if (S_ISREG(info.st_mode)) return true;
  errno = EINVAL;
  return false;
}

// The temporary files of ReplaceFileAtomically: this prefix and mkostemp's six letters.
constexpr std::string_view kTempPrefix = ".tmp-vocabrix-";
constexpr std::size_t kTempLetters = 6;
// A temporary file taken by another process's clean-up before it was locked is made again.
constexpr int kTempAttempts = 3;

bool IsTemporaryName(std::string_view name) {
  if (name.size() != kTempPrefix.size() + kTempLetters || !name.starts_with(kTempPrefix)) {
    return false;
  }
  for (char c : name.substr(kTempPrefix.size())) {
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) {
      return false;
    }
  }
  return true;
}

// Creates a temporary file in `dir` (its path goes to `temp`) and holds its lock until the
// descriptor and every copy of it are closed: the lock tells RemoveStaleTemporaries that the
// writer is alive. On a file system without locks no clean-up can take the lock either.
int CreateHeldTemporary(const std::string& dir, std::string& temp) {
  for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
    temp = dir + std::string(kTempPrefix) + std::string(kTempLetters, 'X');
    Fd fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (fd.get() < 0) return -1;
    while (::flock(fd.get(), LOCK_EX) != 0 && errno == EINTR) {
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
      RemoveKeepingErrno(temp);
      return -1;
    }
    // A clean-up that found the file before the lock has removed it: its name is gone.
    if (info.st_nlink > 0) return fd.Release();
  }
  errno = EAGAIN;
  return -1;
}

}  // namespace

long ReadFileSome(const std::string& path, std::size_t offset, void* data, std::size_t size) {
  // Non-blocking: a FIFO among the archives would otherwise hold the open until something
  // writes to it (regular files read the same either way; anything else is refused once open).
  Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
  struct stat info {};
  if (fd.get() < 0 || !IsRegularFile(fd.get(), info)) return -1;
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::pread(fd.get(), static_cast<char*>(data) + done, size - done,
                        static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<long>(done);
}

bool ReadFileAt(const std::string& path, std::size_t offset, void* data, std::size_t size) {
  return ReadFileSome(path, offset, data, size) == static_cast<long>(size);
}

bool CreateFileExclusive(const std::string& path, std::string_view data) {
  Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
  if (fd.get() < 0) return false;
  bool ok = WriteAll(fd.get(), data);
  ok = fd.Close() && ok;
  if (!ok) RemoveKeepingErrno(path);
  return ok;
}

bool ReplaceFileAtomically(const std::string& path, std::string_view data) {
  // A private folder's files must not become readable by others through a rewrite.
  mode_t mode = 0644;
  struct stat old {};
  if (::lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) mode = old.st_mode & 0777;
  std::string temp;
  Fd fd(CreateHeldTemporary(DirectoryOf(path), temp));
  if (fd.get() < 0) return false;
  // A copy of the descriptor keeps the lock until the rename is done, so that the write can be
  // closed, and its close checked, before the rename.
  Fd held(::fcntl(fd.get(), F_DUPFD_CLOEXEC, 0));
  // No flush to the disk before the rename: a mark must stay cheap, and the rename alone keeps a
  // crash of the program from ever leaving a short header (file systems such as ext4 also write
  // a replacing file's data before the rename that puts it in place).
  bool ok = held.get() >= 0 && ::fchmod(fd.get(), mode) == 0 && WriteAll(fd.get(), data);
  ok = fd.Close() && ok;
  ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) RemoveKeepingErrno(temp);
  return ok;
}

bool WriteByteAt(const std::string& path, std::size_t offset, unsigned char value) {
  Fd fd(::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
  if (fd.get() < 0) return false;
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
      offset >= static_cast<std::size_t>(info.st_size)) {
    return false;
  }
  ssize_t n;
  do {
    n = ::pwrite(fd.get(), &value, 1, static_cast<off_t>(offset));
  } while (n < 0 && errno == EINTR);
  return fd.Close() && n == 1;
}

void RemoveStaleTemporaries(const std::string& dir) {
  DirListing* listing = DirOpen(dir.c_str());
  while (const DirEntry* entry = DirNext(listing)) {
    std::string_view name(entry->name, entry->name_len);
    if (!IsTemporaryName(name)) continue;
    const std::string path = dir + std::string(name);
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    struct stat held {};
    // Its writer holds the lock until the rename: a lock that can be had means it died.
    if (fd.get() < 0 || !IsRegularFile(fd.get(), held) ||
        ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
      continue;
    }
    // Removed only while its name still leads to the file found free.
    struct stat named {};
    if (::lstat(path.c_str(), &named) == 0 && named.st_dev == held.st_dev &&
        named.st_ino == held.st_ino) {
      ::unlink(path.c_str());
    }
  }
  DirClose(listing);
}

bool IsPlainFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\") == std::string_view::npos;
}

std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace vocabrix
