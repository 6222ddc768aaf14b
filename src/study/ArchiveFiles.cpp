#include "study/ArchiveFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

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

bool IsRegularFile(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return false;
  if (S_ISREG(info.st_mode)) return true;
  errno = EINVAL;
  return false;
}

}  // namespace

long ReadFileSome(const std::string& path, std::size_t offset, void* data, std::size_t size) {
  // Non-blocking: a FIFO among the archives would otherwise hold the open until something
  // writes to it (regular files read the same either way; anything else is refused once open).
  Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
  if (fd.get() < 0 || !IsRegularFile(fd.get())) return -1;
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
  if (!ok) {
    int saved = errno;
    ::unlink(path.c_str());
    errno = saved;
  }
  return ok;
}

bool ReplaceFileAtomically(const std::string& path, std::string_view data) {
  // A private folder's files must not become readable by others through a rewrite.
  mode_t mode = 0644;
  struct stat old {};
  if (::lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) mode = old.st_mode & 0777;
  std::string temp = DirectoryOf(path) + ".tmp-XXXXXX";
  Fd fd(::mkostemp(temp.data(), O_CLOEXEC));
  if (fd.get() < 0) return false;
  // No flush to the disk before the rename: a mark must stay cheap, and the rename alone keeps a
  // crash of the program from ever leaving a short header (file systems such as ext4 also write
  // a replacing file's data before the rename that puts it in place).
  bool ok = ::fchmod(fd.get(), mode) == 0 && WriteAll(fd.get(), data);
  ok = fd.Close() && ok;
  ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    int saved = errno;
    ::unlink(temp.c_str());
    errno = saved;
  }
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

bool IsPlainFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\") == std::string_view::npos;
}

std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace vocabrix
