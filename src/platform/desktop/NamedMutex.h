// A named, system-wide mutex that tells whether another live process already holds the name.
//
// It stands in for a named kernel mutex used as the sign of a running instance: Create() takes
// the name and reports whether it already existed. It is an advisory lock (flock) on a file
// named after it in a per-user runtime directory, so the lock ends with the process that holds
// it: a file left behind by a crashed or killed process is simply taken over. The lock is kept
// until the object is destroyed (or the process ends). Not thread-safe; one owner.
//
// Without $XDG_RUNTIME_DIR the lock lives in a private per-user directory under the temporary
// directory ($TMPDIR or /tmp): "vocabrix-<uid>", made with mode 0700 and used only when it is a
// real directory (no link) that this user owns and nobody else may enter; a name in a shared
// directory could be taken first by another user.
#pragma once

#include <string>

namespace vocabrix {

class CNamedMutex {
 public:
  // `dir` is where the lock file lives; empty means the default per-user runtime directory
  // ($XDG_RUNTIME_DIR, or the private directory above).
  explicit CNamedMutex(std::string dir = {});
  ~CNamedMutex();
  CNamedMutex(const CNamedMutex&) = delete;
  CNamedMutex& operator=(const CNamedMutex&) = delete;

  // Takes the name. Returns false only when the lock file cannot be opened at all, or the
  // private directory is not safe to use (then the mutex counts as not existing before, as a
  // failed create would let the program go on).
  bool Create(const std::string& name);
  // True when Create() found the name held by another live holder.
  bool AlreadyExisted() const { return already_existed_; }
  const std::string& path() const { return path_; }

 private:
  std::string dir_;
  std::string path_;
  int fd_ = -1;
  bool already_existed_ = false;
};

}  // namespace vocabrix
