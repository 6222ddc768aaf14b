#include "shell/ShellSettings.h"

#include <limits.h>
#include <unistd.h>

#include <vector>

#include <QUrl>

#include "platform/text/Utf8.h"

namespace vocabrix {
namespace {

bool HasScheme(std::string_view address) {
  return address.find("://") != std::string_view::npos || address.starts_with("mailto:");
}

}  // namespace

std::string_view WebsiteSetting() {
  return VOCABRIX_WEBSITE;
}

std::string_view FeedbackEmail() {
  return VOCABRIX_FEEDBACK_EMAIL;
}

std::string_view DeveloperName() {
  return VOCABRIX_DEVELOPER;
}

std::string WebsiteAddress(std::string_view program_dir) {
  const std::string_view setting = WebsiteSetting();
  if (HasScheme(setting)) return std::string(setting);
  // A relative program directory (or none) is taken from the current directory.
  std::string path = std::string(program_dir) + std::string(setting);
  if (!path.starts_with('/')) {
    std::vector<char> cwd(PATH_MAX + 1);
    if (::getcwd(cwd.data(), cwd.size()) != nullptr) path = std::string(cwd.data()) + '/' + path;
  }
  // '%' and the bytes of a name that is not UTF-8 (a folder named in GBK, say) are
  // percent-encoded, so that no byte of the path is lost on its way to the desktop.
  return "file://" + EscapeStrayBytes(path, "%", "%");
}

std::string WebsiteHostName() {
  const std::string_view setting = WebsiteSetting();
  if (!HasScheme(setting)) return std::string(setting);
  return QUrl(QString::fromStdString(std::string(setting))).host().toStdString();
}

}  // namespace vocabrix
