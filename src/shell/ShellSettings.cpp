#include "shell/ShellSettings.h"

#include <QUrl>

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
  std::string path(program_dir);
  if (path.empty() || path.front() != '/') path.insert(0, "./");
  path += setting;
  return QUrl::fromLocalFile(QString::fromStdString(path)).toString().toStdString();
}

std::string WebsiteHostName() {
  const std::string_view setting = WebsiteSetting();
  if (!HasScheme(setting)) return std::string(setting);
  return QUrl(QString::fromStdString(std::string(setting))).host().toStdString();
}

}  // namespace vocabrix
