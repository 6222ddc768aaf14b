#include "platform/desktop/NamedMutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace vocabrix {

CNamedMutex::CNamedMutex(std::string dir) : dir_(std::move(dir)) {}

CNamedMutex::~CNamedMutex() {
  if (fd_ >= 0) close(fd_);
}

bool CNamedMutex::Create(const std::string& name) {
  std::string file = name + ".lock";
  std::string dir = dir_;
  if (dir.empty()) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) {
      dir = runtime;
    } else {
      dir = "/tmp";
      file = name + "-" + std::to_string(getuid()) + ".lock";
    }
  }
  path_ = dir + "/" + file;
  fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ < 0) return false;
  int rc;
  do {
    rc = flock(fd_, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  already_existed_ = rc != 0 && errno == EWOULDBLOCK;
  return true;
}

}  // namespace vocabrix
