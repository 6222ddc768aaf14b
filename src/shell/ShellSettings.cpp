#include "shell/ShellSettings.h"

#include <QFileInfo>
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
  // A relative program directory (or none) is taken from the current directory.
  const QString path = QString::fromStdString(std::string(program_dir) + std::string(setting));
  return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString().toStdString();
}

std::string WebsiteHostName() {
  const std::string_view setting = WebsiteSetting();
  if (!HasScheme(setting)) return std::string(setting);
  return QUrl(QString::fromStdString(std::string(setting))).host().toStdString();
}

}  // namespace vocabrix
