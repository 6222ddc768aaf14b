#include "platform/desktop/NamedMutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace vocabrix {
namespace {

// The private per-user directory for locks when there is no runtime directory; empty when it
// cannot be made or is not safe (a link, another owner, open to others).
std::string PrivateLockDir() {
  const char* tmp = std::getenv("TMPDIR");
  std::string dir =
      std::string(tmp && *tmp ? tmp : "/tmp") + "/vocabrix-" + std::to_string(getuid());
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return {};
  struct stat info {};
  if (lstat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid() ||
      (info.st_mode & 0077) != 0) {
    return {};
  }
  return dir;
}

}  // namespace

CNamedMutex::CNamedMutex(std::string dir) : dir_(std::move(dir)) {}

CNamedMutex::~CNamedMutex() {
  if (fd_ >= 0) close(fd_);
}

bool CNamedMutex::Create(const std::string& name) {
  std::string dir = dir_;
  if (dir.empty()) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    dir = runtime && *runtime ? runtime : PrivateLockDir();
    if (dir.empty()) return false;
  }
  path_ = dir + "/" + name + ".lock";
  fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd_ < 0) return false;
  int rc;
  do {
    rc = flock(fd_, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  already_existed_ = rc != 0 && errno == EWOULDBLOCK;
  return true;
}

}  // namespace vocabrix
