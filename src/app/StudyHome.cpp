#include "app/StudyHome.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace vocabrix {
namespace {

constexpr mode_t kPrivateFolder = 0700;

// The value when it is an absolute path; the XDG rules ignore a relative one.
std::string AbsolutePath(std::string value) {
  if (!value.starts_with('/')) value.clear();
  return value;
}

std::string AbsoluteVariable(const UserEnvironment& environment, const char* name) {
  return AbsolutePath(environment.variable(name).value_or(std::string()));
}

std::string WithSlash(std::string path) {
  if (path.back() != '/') path += '/';
  return path;
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Makes `path` (no final '/') and the folders above it that are missing, each with mode 0700;
// 0 when it is a folder afterwards, else the errno.
int MakeFolders(const std::string& path) {
  if (::mkdir(path.c_str(), kPrivateFolder) == 0) return 0;
  int error = errno;
  if (error == ENOENT) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0) return error;
    if (const int above = MakeFolders(path.substr(0, slash)); above != 0) return above;
    if (::mkdir(path.c_str(), kPrivateFolder) == 0) return 0;
    error = errno;
  }
  // Made meanwhile by another process, or there already: fine when it is a folder.
  if (error == EEXIST) return IsFolder(path) ? 0 : ENOTDIR;
  return error;
}

// The base folder the XDG variable `variable` names, else `below_home` in the home folder;
// ending with '/', empty when no home is known.
std::string XdgBaseDir(const UserEnvironment& environment, const char* variable,
                       const char* below_home) {
  std::string base = AbsoluteVariable(environment, variable);
  if (base.empty()) {
    std::string home = AbsoluteVariable(environment, "HOME");
    if (home.empty() && environment.account_home) home = AbsolutePath(environment.account_home());
    if (home.empty()) return {};
    base = WithSlash(home) + below_home;
  }
  return WithSlash(base);
}

}  // namespace

UserEnvironment ProcessEnvironment() {
  return {.variable = [](const char* name) -> std::optional<std::string> {
            const char* value = std::getenv(name);
            if (value == nullptr) return std::nullopt;
            return std::string(value);
          },
          .account_home =
              [] {
                const long hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
                std::vector<char> buffer(hint > 0 ? static_cast<std::size_t>(hint) : 16384);
                passwd entry{};
                passwd* found = nullptr;
                if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
                    found == nullptr || found->pw_dir == nullptr) {
                  return std::string();
                }
                return std::string(found->pw_dir);
              }};
}

bool HasWritableStudyFolder(const std::string& program_dir) {
  const std::string study = program_dir + "study";
  return IsFolder(study) && ::access(study.c_str(), W_OK | X_OK) == 0;
}

std::string UserDataDir(const UserEnvironment& environment) {
  const std::string data = XdgBaseDir(environment, "XDG_DATA_HOME", ".local/share");
  return data.empty() ? data : data + "vocabrix/";
}

std::string UserConfigDir(const UserEnvironment& environment) {
  return XdgBaseDir(environment, "XDG_CONFIG_HOME", ".config");
}

StudyHome FindStudyHome(const std::string& program_dir, const UserEnvironment& environment) {
  StudyHome home;
  home.dir = program_dir;
  if (HasWritableStudyFolder(program_dir)) return home;
  const std::string data = UserDataDir(environment);
  if (data.empty()) {
    home.error = ENOENT;
    return home;
  }
  const std::string study = data + "study";
  home.error = MakeFolders(study);
  if (home.error != 0) {
    home.failed_folder = study + "/";
    return home;
  }
  home.dir = data;
  return home;
}

}  // namespace vocabrix
