/*
 * Implements the test helpers declared in TestSupport.h. The scoped classes each change
 * process-wide state in their constructor (the file size limit, TZ, a temporary directory, the
 * message box presenter) and put it back or remove it in their destructor, so the object must
 * outlive every use of that state. The functions ending in Here change the calling process for
 * good and are meant to run in a forked child, such as the one ExitStatusInChild or KillInChild
 * makes. Each of those returns false instead of failing loudly, so the child can exit with
 * kSkippedStatus.
 */
#include "TestSupport.h"

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/capability.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <iterator>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace vocabrix::test {

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
  // Left at its default, SIGXFSZ would end the process at the first write past the limit; ignored,
  // that write fails with EFBIG instead.
  std::signal(SIGXFSZ, SIG_IGN);
  getrlimit(RLIMIT_FSIZE, &saved_);
  rlimit limit = saved_;
  // Only the soft limit changes and the hard limit is kept, so the destructor can raise the soft
  // one back to the saved value.
  limit.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
  setrlimit(RLIMIT_FSIZE, &saved_);
}

// tzset after each setenv makes the C library's local-time functions read the new TZ; without it
// they may keep the zone loaded before.
ScopedTimeZone::ScopedTimeZone(const char* zone) {
  // had_ tells an unset TZ from a set one, so the destructor unsets it again rather than leaving
  // TZ defined.
  if (const char* before = std::getenv("TZ")) {
    had_ = true;
    saved_ = before;
  }
  ::setenv("TZ", zone, 1);
  ::tzset();
}

ScopedTimeZone::~ScopedTimeZone() {
  if (had_) {
    ::setenv("TZ", saved_.c_str(), 1);
  } else {
    ::unsetenv("TZ");
  }
  ::tzset();
}

// mkdtemp replaces the six X's in place, e.g. the hint "real" gives ".../real-" and six random
// characters under the temporary directory; std::string::data() is writable here.
TempDir::TempDir(std::string_view name_hint) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / (std::string(name_hint) + "-XXXXXX")).string();
  // On failure path_ stays empty, and the destructor then removes nothing.
  if (char* made = mkdtemp(pattern.data())) path_ = made;
}

TempDir::~TempDir() {
  // The error_code overload keeps remove_all from throwing out of a destructor; a directory
  // already gone is passed over.
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

bool MakeFolderReadOnlyHere(const std::string& folder) {
  const char* path = folder.c_str();
  // Each step runs only if the one before succeeded. Making / recursively private first keeps the
  // new mounts from propagating back to the parent's namespace, and a bind mount takes MS_RDONLY
  // only through the second, remount step.
  return ::unshare(CLONE_NEWNS) == 0 &&
         ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         ::mount(path, path, nullptr, MS_BIND, nullptr) == 0 &&
         ::mount(nullptr, path, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

bool RefuseUnnamedFilesHere() {
#if defined(__x86_64__)
  constexpr std::uint32_t kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
  constexpr std::uint32_t kArch = AUDIT_ARCH_AARCH64;
#else
  return false;
#endif
  // O_TMPFILE holds O_DIRECTORY; the bit of its own is what a plain directory open lacks.
  constexpr std::uint32_t kUnnamed = O_TMPFILE & ~O_DIRECTORY;
  // SECCOMP_RET_ERRNO makes the call fail at once with the errno held in its low 16 bits, here
  // EOPNOTSUPP.
  constexpr std::uint32_t kRefuse = SECCOMP_RET_ERRNO | EOPNOTSUPP;
  // Byte offset of argument arg in seccomp_data, whose arguments are 64 bits each: flags_of(2) is
  // offsetof(args) + 16.
  auto flags_of = [](int arg) {
    return static_cast<std::uint32_t>(offsetof(seccomp_data, args) + arg * sizeof(std::uint64_t));
  };
  // A call from another architecture is allowed untouched, since its call numbers differ. For
  // openat, the JEQ's false offset 4 skips the four instructions of its flag test. JSET is true
  // when any bit of kUnnamed is set, so openat with O_TMPFILE | O_RDWR returns kRefuse, while a
  // plain O_DIRECTORY open falls through to allow.
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      // openat(dir, path, flags): the flags' low half (little-endian) holds the bit.
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat, 0, 4),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, flags_of(2)),
      BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, kUnnamed, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, kRefuse),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
#ifdef SYS_open
      // open(path, flags)
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_open, 0, 4),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, flags_of(1)),
      BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, kUnnamed, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, kRefuse),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
#endif
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  // The length must match the instructions the #ifdef kept, which std::size counts.
  sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
  // An unprivileged process may install a filter only after PR_SET_NO_NEW_PRIVS; both persist
  // across fork and exec, so the program the child runs is filtered too.
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

bool ObeyPermissionBitsHere() {
  // A process that is not root already obeys the permission bits, so there is nothing to take
  // away.
  if (::geteuid() != 0) return true;
  constexpr int kOverrides[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH};
  // Out of the bounding set too: root regains its permitted set from it at every exec.
  for (int cap : kOverrides) {
    // Any failed drop returns false at once, and the child then skips.
    if (::prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) != 0) return false;
  }
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
  // capget fills all three sets, so capset below writes every other capability back unchanged.
  if (::syscall(SYS_capget, &header, data) != 0) return false;
  for (int cap : kOverrides) {
    // Capability n sits in word n/32 at bit n%32; for n = 33 that would be bit 1 of word 1.
    const std::uint32_t bit = 1u << (cap % 32);
    data[cap / 32].effective &= ~bit;
    data[cap / 32].permitted &= ~bit;
    data[cap / 32].inheritable &= ~bit;
  }
  return ::syscall(SYS_capset, &header, data) == 0;
}

bool MountSmallDiskHere(const std::string& folder, std::size_t bytes) {
  // The tmpfs size option, e.g. "size=4096" for 4096 bytes.
  const std::string size = "size=" + std::to_string(bytes);
  // As in MakeFolderReadOnlyHere, / is made private first, so the tmpfs stays in this process's
  // namespace; it hides what the folder held before.
  return ::unshare(CLONE_NEWNS) == 0 &&
         ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         ::mount("tmpfs", folder.c_str(), "tmpfs", 0, size.c_str()) == 0;
}

// Each entry of /proc/self/fd is a link to what that descriptor has open. file_size on the entry
// follows it to the open file, so a file without a name still gives its size.
std::uintmax_t BytesBeingWrittenIn(const std::string& folder, const std::string& except) {
  // Other threads may open and close files meanwhile: a descriptor gone is passed over.
  std::error_code listing;
  // Errors go into listing instead of throwing; a failed open or step ends the loop, and the
  // result is then 0.
  for (std::filesystem::directory_iterator fd("/proc/self/fd", listing), end; !listing && fd != end;
       fd.increment(listing)) {
    std::error_code error;
    const std::string file = std::filesystem::read_symlink(fd->path(), error).string();
    // The "/" after folder keeps a sibling with a longer name out: for /tmp/a, /tmp/ab/x does not
    // match, while /tmp/a/b/x, deeper down, does.
    if (error || !file.starts_with(folder + "/") || file == except) continue;
    // The first match wins; if its size cannot be read, the search goes on to the next descriptor.
    const std::uintmax_t bytes = std::filesystem::file_size(fd->path(), error);
    if (!error) return bytes;
  }
  return 0;
}

bool MakeCharDevice(const std::string& path) {
  return ::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
}

bool MakeSocketFile(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // sun_path needs room for the terminating NUL, which the zero-initialised address already holds
  // after the copy; a path of exactly sizeof sun_path bytes is refused.
  if (path.size() >= sizeof address.sun_path) return false;
  path.copy(address.sun_path, path.size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // bind creates the socket file at path; closing the descriptor leaves that file in place.
  const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return bound;
}

int ExitStatusInChild(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  // The child ends with _exit, so it runs no atexit handlers or static destructors of the copied
  // test process; body's value is cut to 0..255 by the exit status.
  if (pid == 0) ::_exit(body());
  int status = 0;
  // A failed fork, a failed wait or a child ended by a signal all give -1.
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

int KillInChild(const std::function<int(const std::function<void()>& killed_here)>& body) {
  int ready[2];
  // The child writes one byte to this pipe when it reaches killed_here, and that byte is the
  // parent's cue to kill it.
  if (::pipe(ready) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(ready[0]);
    ::_exit(body([&] {
      // After the byte is written the child waits in pause until SIGKILL arrives; if the write
      // failed it exits with -1, seen as status 255.
      const bool told = ::write(ready[1], "k", 1) == 1;
      while (told) ::pause();
      ::_exit(-1);
    }));
  }
  ::close(ready[1]);
  char told = 0;
  // The parent closed its write end above, so if the child exits without calling killed_here, the
  // read sees end of file and reached stays false.
  const bool reached = pid > 0 && ::read(ready[0], &told, 1) == 1;
  ::close(ready[0]);
  // The kill is sent only once the child has said it is at the chosen point.
  if (reached) ::kill(pid, SIGKILL);
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
  // When the child reached that point, only a death by SIGKILL counts as 0; any other end gives
  // -1.
  if (reached) return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? 0 : -1;
  // Otherwise the body returned normally, e.g. with kSkippedStatus, and that status is passed on.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool FileExists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

std::vector<std::string> QueryRows(const std::string& db_path, const std::string& sql) {
  std::vector<std::string> rows;
  sqlite3* db = nullptr;
  sqlite3_stmt* statement = nullptr;
  // The database is opened read-only, so a query cannot change the file under test; if opening or
  // preparing fails, rows stays empty.
  if (sqlite3_open_v2(db_path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
    while (sqlite3_step(statement) == SQLITE_ROW) {
      std::string row;
      // Cells are joined by '|': a row of 1, NULL and 'x' gives "1|NULL|x".
      for (int c = 0; c < sqlite3_column_count(statement); ++c) {
        const unsigned char* text = sqlite3_column_text(statement, c);
        if (c) row += '|';
        row += text ? reinterpret_cast<const char*>(text) : "NULL";
      }
      rows.push_back(row);
    }
  }
  // SQLite treats finalizing a null statement and closing a null connection as no-ops, and open_v2
  // may return a connection even on failure, so both calls run on every path.
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return rows;
}

std::string FixturePath(std::string_view name) {
  return std::string(VOCABRIX_FIXTURE_DIR) + "/" + std::string(name);
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string RandomBytes(std::size_t count, unsigned seed) {
  std::mt19937 engine(seed);
  std::string bytes(count, '\0');
  // The same seed gives the same engine sequence; only the low 8 bits of each 32-bit output are
  // kept.
  for (char& c : bytes) c = static_cast<char>(engine() & 0xFF);
  return bytes;
}

MessageRecorder::MessageRecorder(int answer) {
  // The lambda captures this, so the recorder is non-copyable and must outlive every message box
  // shown while it is installed; each call records the text, caption and type, then returns
  // answer.
  previous_ = SetMessageBoxPresenter(
      [this, answer](std::string_view text, const QString& caption, unsigned type) {
        messages_.push_back({std::string(text), caption, type});
        return answer;
      });
}

// Puts back the presenter that was installed before construction, so nested recorders unwind in
// reverse order.
MessageRecorder::~MessageRecorder() {
  SetMessageBoxPresenter(std::move(previous_));
}

}  // namespace vocabrix::test
