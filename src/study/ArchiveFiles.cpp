#include "study/ArchiveFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <utility>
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
  int Release() { return std::exchange(fd_, -1); }
  // Closes now and reports whether the close (the last chance for a write error) succeeded.
  bool Close() { return ::close(std::exchange(fd_, -1)) == 0; }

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

// True (errno EMLINK) when the file has a name besides the one it was opened by.
bool HasOtherNames(const struct stat& info) {
  if (info.st_nlink <= 1) return false;
  errno = EMLINK;
  return true;
}

// Opens the regular file at `path` for reading, without following a link and without opening
// anything else at all (opening a device or a FIFO can have effects of its own); its identity
// goes to `info`. -1 when it is not a regular file or cannot be opened.
int OpenRegularFile(const std::string& path, struct stat& info) {
  struct stat named {};
  if (::lstat(path.c_str(), &named) != 0) return -1;
  if (!S_ISREG(named.st_mode)) {
    errno = EINVAL;
    return -1;
  }
  Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
  if (fd.get() < 0 || !IsRegularFile(fd.get(), info)) return -1;
  // The name may have changed hands between the lstat and the open.
  if (info.st_dev != named.st_dev || info.st_ino != named.st_ino) {
    errno = EAGAIN;
    return -1;
  }
  return fd.Release();
}

// Reads up to `size` bytes at `offset` of the file `fd`, fewer only at the file's end; -1 on
// failure.
long ReadSomeAt(int fd, std::uint64_t offset, void* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::pread(fd, static_cast<char*>(data) + done, size - done,
                        static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<long>(done);
}

// The temporary files of ReplaceFileAtomically and CreateFileWhole: this prefix and six letters
// or digits, as mkostemp draws them.
constexpr std::string_view kTempPrefix = ".tmp-vocabrix-";
constexpr std::size_t kTempLetters = 6;
// A temporary file taken by another process's clean-up before it was locked is made again.
constexpr int kTempAttempts = 3;
// Names of temporary files drawn again when taken (a forked process draws what its parent does).
constexpr int kTempNameAttempts = 100;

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

// A new name for a temporary file in `dir`.
std::string TemporaryName(const std::string& dir) {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937 engine{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> letter(0, sizeof kLetters - 2);
  std::string name = dir + std::string(kTempPrefix);
  for (std::size_t i = 0; i < kTempLetters; ++i) name += kLetters[letter(engine)];
  return name;
}

// Creates a temporary file in `dir` (its path goes to `temp`) with permission bits `mode` less
// the umask, and holds its lock until the descriptor and every copy of it are closed: the lock
// tells RemoveStaleTemporaries that the writer is alive. On a file system without locks no
// clean-up can take the lock either. (mkostemp would do, but it makes every file 0600, and a
// new archive file's bits must follow the umask as any other new file's do.)
int CreateHeldTemporary(const std::string& dir, std::string& temp, mode_t mode) {
  int taken = 0;
  for (int attempt = 0; attempt < kTempAttempts;) {
    temp = TemporaryName(dir);
    Fd fd(::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (fd.get() < 0) {
      if (errno != EEXIST || ++taken == kTempNameAttempts) return -1;
      continue;
    }
    ++attempt;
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

// Writes what `produce` gives into the held temporary file `fd` and closes it, so that the close
// (the last chance for a write error) is checked before the file takes its real name. Returns a
// copy of the descriptor, which keeps the lock, or -1.
int WriteKeepingLock(Fd& fd, const std::function<bool(const ByteSink&)>& produce) {
  Fd held(::fcntl(fd.get(), F_DUPFD_CLOEXEC, 0));
  const int target = fd.get();
  bool ok = held.get() >= 0 &&
            produce([target](std::string_view piece) { return WriteAll(target, piece); });
  ok = fd.Close() && ok;
  return ok ? held.Release() : -1;
}

// Gives the file `from` the name `to` unless `to` exists (errno EEXIST). File systems that
// cannot rename without replacing (NFS) get a second name, and the first is removed after it.
bool RenameIfFree(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
#endif
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  if (::unlink(from.c_str()) == 0) return true;
  RemoveKeepingErrno(to);
  return false;
}

// Where AppendRecord writes `record` into the file `fd` of `size` bytes (see ArchiveFiles.h),
// and what: the record, behind as few zero bytes as keep every window of the record's size that
// starts before it from checking. `at` is the end of the last record that checks when fewer than
// a record's size follow it, else the file's end. False when the file cannot be read.
bool PlaceRecord(int fd, off_t size, std::string_view record,
                 const std::function<bool(const unsigned char* record)>& checks, off_t& at,
                 std::string& written) {
  const auto n = static_cast<off_t>(record.size());
  std::vector<unsigned char> bytes;  // the old bytes a window reaching the record starts in
  at = 0;                            // the start of the file is an end, and is all there is
  if (size >= n) {
    // The records that could end within the last n - 1 bytes, or at the very end.
    const off_t first = std::max<off_t>(0, size - (2 * n - 1));
    std::vector<unsigned char> tail(static_cast<std::size_t>(size - first));
    const long got = ReadSomeAt(fd, static_cast<std::uint64_t>(first), tail.data(), tail.size());
    if (got != static_cast<long>(tail.size())) {
      if (got >= 0) errno = EIO;  // cut short by someone who does not take the lock
      return false;
    }
    at = size;
    for (off_t start = size - n; start >= first; --start) {
      if (checks(tail.data() + (start - first))) {
        at = start + n;
        break;
      }
    }
    bytes.assign(tail.begin() + (std::max(first, at - n + 1) - first), tail.begin() + (at - first));
  }
  // The bytes before the record and its first bytes could check together (damage that ends like
  // the start of a record): a read would then take them for a record and skip the new one.
  const std::size_t old = bytes.size();
  bytes.insert(bytes.end(), record.begin(), record.end());
  for (std::size_t zeros = 0; zeros <= record.size(); ++zeros) {
    bool clear = true;
    for (std::size_t start = 0; start < old + zeros && clear; ++start) {
      clear = !checks(bytes.data() + start);
    }
    if (clear) {
      written.assign(zeros, '\0');
      written.append(record);
      return true;
    }
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(old), 0);
  }
  errno = EILSEQ;
  return false;
}

// Waits for and takes the lock `operation` (LOCK_SH or LOCK_EX) of the regular file at `path`.
HeldLock LockRegularFile(const std::string& path, int operation) {
  struct stat info {};
  Fd fd(OpenRegularFile(path, info));
  if (fd.get() < 0) return {};
  int locked;
  while ((locked = ::flock(fd.get(), operation)) != 0 && errno == EINTR) {
  }
  return locked == 0 ? HeldLock(fd.Release()) : HeldLock();
}

}  // namespace

long ReadFileSome(const std::string& path, std::size_t offset, void* data, std::size_t size,
                  OtherNames other_names) {
  // Non-blocking: a FIFO among the archives would otherwise hold the open until something
  // writes to it (regular files read the same either way; anything else is refused once open).
  Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
  struct stat info {};
  if (fd.get() < 0 || !IsRegularFile(fd.get(), info) ||
      (other_names == OtherNames::kRefused && HasOtherNames(info))) {
    return -1;
  }
  return ReadSomeAt(fd.get(), offset, data, size);
}

bool ReadFileAt(const std::string& path, std::size_t offset, void* data, std::size_t size,
                OtherNames other_names) {
  return ReadFileSome(path, offset, data, size, other_names) == static_cast<long>(size);
}

bool ReadWholeFile(const std::string& path, std::string& bytes, OtherNames other_names) {
  struct stat info {};
  Fd fd(OpenRegularFile(path, info));
  if (fd.get() < 0 || (other_names == OtherNames::kRefused && HasOtherNames(info))) return false;
  std::string read(static_cast<std::size_t>(info.st_size), '\0');
  // Shorter now than when it was opened: what is there.
  const long done = ReadSomeAt(fd.get(), 0, read.data(), read.size());
  if (done < 0) return false;
  read.resize(static_cast<std::size_t>(done));
  bytes = std::move(read);
  return true;
}

OpenedFile::~OpenedFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool OpenedFile::Open(const std::string& path, OtherNames other_names) {
  struct stat info {};
  Fd fd(OpenRegularFile(path, info));
  if (fd.get() < 0 || (other_names == OtherNames::kRefused && HasOtherNames(info))) return false;
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd.Release();
  size_ = static_cast<std::uint64_t>(info.st_size);
  device_ = static_cast<std::uint64_t>(info.st_dev);
  inode_ = static_cast<std::uint64_t>(info.st_ino);
  return true;
}

long OpenedFile::ReadAt(std::uint64_t offset, void* data, std::size_t size) const {
  return ReadSomeAt(fd_, offset, data, size);
}

HeldLock::HeldLock(HeldLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

HeldLock& HeldLock::operator=(HeldLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

HeldLock::~HeldLock() {
  if (fd_ >= 0) ::close(fd_);
}

std::string CreateFileWhole(const std::string& dir, std::string_view data,
                            const std::function<std::string()>& draw_name, int attempts,
                            HeldLock* lock) {
  std::string temp;
  Fd fd(CreateHeldTemporary(dir, temp, 0644));
  if (fd.get() < 0) return {};
  Fd held(WriteKeepingLock(fd, [data](const ByteSink& sink) { return sink(data); }));
  if (held.get() >= 0) {
    for (int attempt = 0; attempt < attempts; ++attempt) {
      std::string name = draw_name();
      if (RenameIfFree(temp, dir + name)) {
        if (lock) *lock = HeldLock(held.Release());
        return name;
      }
      if (errno != EEXIST) break;
    }
  }
  RemoveKeepingErrno(temp);
  return {};
}

HeldLock LockShared(const std::string& path) {
  return LockRegularFile(path, LOCK_SH);
}

HeldLock LockExclusive(const std::string& path) {
  return LockRegularFile(path, LOCK_EX);
}

bool AppendRecord(const std::string& path, std::string_view record,
                  const std::function<bool(const unsigned char* record)>& checks,
                  const std::function<bool()>& may_append) {
  constexpr int kFlags = O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC;
  // The file found may be removed by its archive's deletion while this waits for the lock: its
  // name then leads elsewhere or nowhere, and the file is opened again.
  for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
    bool created = false;
    int opened = ::open(path.c_str(), kFlags);
    if (opened < 0 && errno == ENOENT) {
      opened = ::open(path.c_str(), kFlags | O_CREAT | O_EXCL, 0644);
      created = opened >= 0;
      if (opened < 0 && errno == EEXIST) continue;
    }
    Fd fd(opened);
    struct stat info {};
    if (fd.get() < 0 || !IsRegularFile(fd.get(), info) || HasOtherNames(info)) return false;
    while (::flock(fd.get(), LOCK_EX) != 0) {
      if (errno != EINTR) return false;
    }
    struct stat named {};
    if (::fstat(fd.get(), &info) != 0) return false;
    if (::lstat(path.c_str(), &named) != 0 || named.st_dev != info.st_dev ||
        named.st_ino != info.st_ino) {
      continue;
    }
    if (!may_append()) {
      if (created && info.st_size == 0) RemoveKeepingErrno(path);
      errno = ENOENT;
      return false;
    }
    off_t at = 0;
    std::string written;
    if (!PlaceRecord(fd.get(), info.st_size, record, checks, at, written) ||
        (at != info.st_size && ::ftruncate(fd.get(), at) != 0)) {
      return false;
    }
    std::size_t done = 0;
    while (done < written.size()) {
      ssize_t n = ::pwrite(fd.get(), written.data() + done, written.size() - done,
                           at + static_cast<off_t>(done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        // The part written is cut off again; should that fail too, the next append cuts it.
        const int saved = n == 0 ? ENOSPC : errno;
        const bool cut = ::ftruncate(fd.get(), at) == 0;
        static_cast<void>(cut);
        errno = saved;
        return false;
      }
      done += static_cast<std::size_t>(n);
    }
    return fd.Close();
  }
  errno = EAGAIN;
  return false;
}

bool RemoveUnlessHeld(const std::string& path, const std::function<bool()>& may_remove) {
  struct stat held {};
  Fd fd(OpenRegularFile(path, held));
  if (fd.get() < 0 || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 || !may_remove()) return false;
  // Removed only while its name still leads to the file found free.
  struct stat named {};
  return ::lstat(path.c_str(), &named) == 0 && named.st_dev == held.st_dev &&
         named.st_ino == held.st_ino && ::unlink(path.c_str()) == 0;
}

bool ReplaceFileAtomically(const std::string& path, std::string_view data) {
  return ReplaceFileAtomicallyFrom(path, [data](const ByteSink& sink) { return sink(data); });
}

namespace {

// Opens a file without a name in `dir` (O_TMPFILE) and holds its lock: a kill before it is
// named leaves nothing behind. -1 where the file system or the kernel has no such files (or
// /proc, through which it gets its name), and on any other failure: the named temporary file
// then reports the real error.
int CreateUnnamedFile(const std::string& dir, mode_t mode) {
  if (::access("/proc/self/fd", X_OK) != 0) return -1;
  Fd fd(::open(dir.empty() ? "." : dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode));
  if (fd.get() < 0) return -1;
  while (::flock(fd.get(), LOCK_EX) != 0) {
    if (errno != EINTR) return -1;
  }
  return fd.Release();
}

// Gives the unnamed file `fd` a temporary name in `dir` (its path goes to `temp`): it keeps its
// lock, so that a kill before the rename leaves a file RemoveStaleTemporaries takes away.
bool NameUnnamedFile(int fd, const std::string& dir, std::string& temp) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  for (int taken = 0; taken < kTempNameAttempts; ++taken) {
    temp = TemporaryName(dir);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

}  // namespace

bool ReplaceFileAtomicallyFrom(const std::string& path,
                               const std::function<bool(const ByteSink&)>& produce) {
  // A private folder's files must not become readable by others through a rewrite.
  mode_t mode = 0644;
  struct stat old {};
  if (::lstat(path.c_str(), &old) == 0) {
    // A link is replaced as a name, never followed; anything else is never replaced.
    if (S_ISDIR(old.st_mode)) {
      errno = EISDIR;
      return false;
    }
    if (!S_ISREG(old.st_mode) && !S_ISLNK(old.st_mode)) {
      errno = EINVAL;
      return false;
    }
    if (S_ISREG(old.st_mode)) mode = old.st_mode & 0777;
  }
  const std::string dir = DirectoryOf(path);
  std::string temp;
  // Made 0600, so that the bytes are never readable by more than the old file allowed. The
  // bytes go to a file without a name where the file system has them, else to a held temporary
  // file that a kill leaves for RemoveStaleTemporaries.
  const int unnamed_fd = CreateUnnamedFile(dir, 0600);
  const bool unnamed = unnamed_fd >= 0;
  Fd fd(unnamed ? unnamed_fd : CreateHeldTemporary(dir, temp, 0600));
  if (fd.get() < 0) return false;
  // No flush to the disk before the rename: a mark must stay cheap, and the rename alone keeps a
  // crash of the program from ever leaving a short header (file systems such as ext4 also write
  // a replacing file's data before the rename that puts it in place).
  Fd held(::fchmod(fd.get(), mode) == 0 ? WriteKeepingLock(fd, produce) : -1);
  if (held.get() < 0) {
    if (!unnamed) RemoveKeepingErrno(temp);
    return false;
  }
  // The rename is what replaces the old file whole: the unnamed file is named first.
  if (unnamed && !NameUnnamedFile(held.get(), dir, temp)) return false;
  const bool ok = ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) RemoveKeepingErrno(temp);
  return ok;
}

WriteTarget FindWriteTarget(const std::string& path) {
  WriteTarget target{path};
  struct stat info {};
  // A name that leads nowhere (nothing there, a link to nothing) is a place for a new file.
  if (::stat(path.c_str(), &info) == 0) {
    target.type = info.st_mode & S_IFMT;
    if (!target.replaceable()) return target;
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    if (real) target.path = real.get();
  }
  const std::string dir = DirectoryOf(target.path);
  if (::faccessat(AT_FDCWD, dir.empty() ? "." : dir.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    target.folder_error = errno;
  }
  return target;
}

bool WriteByteAt(const std::string& path, std::size_t offset, unsigned char value) {
  Fd fd(::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
  if (fd.get() < 0) return false;
  struct stat info {};
  if (!IsRegularFile(fd.get(), info) || HasOtherNames(info) ||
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
    // Its writer holds the lock until the rename: a lock that can be had means it died.
    if (IsTemporaryName(name)) RemoveUnlessHeld(dir + std::string(name), [] { return true; });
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
