#include "WavFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "study/ArchiveFiles.h"

namespace vocabrix::cli {
namespace {

std::uint32_t Little32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) {
    value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  }
  return value;
}

// The whole content of a regular file; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& bytes) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                       &std::fclose);
  if (!file) return false;
  char buffer[65536];
  bytes.clear();
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, file.get())) bytes.append(buffer, n);
  return !std::ferror(file.get());
}

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Copies a file into an existing file that is no regular file (a device, a pipe).
bool CopyInto(const std::string& from, const std::string& to) {
  std::string bytes;
  if (!ReadWholeFile(from, bytes)) return false;
  int fd = ::open(to.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes);
  return ::close(fd) == 0 && ok;
}

}  // namespace

WavTarget::~WavTarget() {
  if (!temp_.empty()) ::unlink(temp_.c_str());
}

bool WavTarget::Create() {
  // A regular file, or nothing, at FILE (a symbolic link followed: the file it leads to is
  // replaced, not the link) is replaced by a rename, as every file the learner names is
  // (study/ArchiveFiles.h). Anything else there is written into: a device or pipe is opened by
  // its name (/dev/stdout leads to no path when it is a pipe), never replaced.
  const WriteTarget found = FindWriteTarget(file_);
  copy_ = !found.replaceable();
  target_ = copy_ ? file_ : found.path;
  std::size_t slash = target_.rfind('/');
  std::string dir = slash == std::string::npos ? std::string() : target_.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  if (copy_) {
    const char* tmp = std::getenv("TMPDIR");
    dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/";
    name = "vocabrix-speak.wav";
  }
  std::string temp = dir + "." + name + ".XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  temp_ = temp;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  bool ok = ::fchmod(fd, 0666 & ~mask) == 0;
  return ::close(fd) == 0 && ok;
}

bool WavTarget::Commit() {
  if (temp_.empty() || !IsWholeWav(temp_)) return false;
  if (copy_) {
    if (!CopyInto(temp_, target_)) return false;
  } else {
    if (::rename(temp_.c_str(), target_.c_str()) != 0) return false;
    temp_.clear();
  }
  return true;
}

bool IsWholeWav(const std::string& path) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) return false;
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0 ||
      std::uint64_t{Little32(bytes, 4)} + 8 != bytes.size()) {
    return false;
  }
  bool format = false;
  bool data = false;
  std::uint64_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::uint32_t size = Little32(bytes, at + 4);
    if (bytes.compare(at, 4, "fmt ") == 0) format = true;
    if (bytes.compare(at, 4, "data") == 0) data = format;
    at += 8 + std::uint64_t{size} + (size & 1);
  }
  return at == bytes.size() && data;
}

}  // namespace vocabrix::cli
