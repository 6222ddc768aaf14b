#include "shell/Links.h"

#include <QDesktopServices>
#include <QUrl>

#include "markup/DocumentOpener.h"
#include "platform/desktop/MessageBox.h"
#include "platform/text/Gbk.h"
#include "shell/ShellSettings.h"

namespace vocabrix {

UrlOpener DesktopUrlOpener() {
  return [](const std::string& address) {
    const QUrl url(QString::fromStdString(address), QUrl::TolerantMode);
    if (url.scheme() == QStringLiteral("mailto")) return QDesktopServices::openUrl(url);
    return QDesktopServices::openUrl(url) || OpenDocumentWithDesktop(Utf8ToGbk(address));
  };
}

void OpenWebsite(const UrlOpener& opener, std::string_view program_dir) {
  opener(WebsiteAddress(program_dir));
}

void SendFeedbackMail(const UrlOpener& opener) {
  const std::string address(FeedbackEmail());
  if (opener("mailto:" + address + "?subject=" + std::string(kFeedbackSubject))) return;
  ShowMessageBox("啊? 发不了邮件, 直接发我信箱吧 [" + address + "]", "错误提示", MB_OK);
}

}  // namespace vocabrix
