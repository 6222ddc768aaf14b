/*
 * Builds the desktop UrlOpener and the two shell links that use it. Addresses other than mailto:
 * are answered before the opener returns; mailto: answers only from QueryDefaultApplication's
 * callback, so SendFeedbackMail shows its error box from the result callback.
 */
#include "shell/Links.h"

#include <QDesktopServices>
#include <QUrl>

#include "markup/DocumentOpener.h"
#include "platform/desktop/MessageBox.h"
#include "platform/text/Gbk.h"
#include "shell/ShellSettings.h"

namespace vocabrix {

UrlOpener DesktopUrlOpener() {
  return [](const std::string& address, const OpenResult& result) {
    // TolerantMode lets Qt repair spaces and other raw characters in the address before it is
    // opened.
    const QUrl url(QString::fromStdString(address), QUrl::TolerantMode);
    if (url.scheme() != QStringLiteral("mailto")) {
      const bool opened =
          QDesktopServices::openUrl(url) || OpenDocumentWithDesktop(Utf8ToGbk(address));
      if (result) result(opened);
      return;
    }
    QueryDefaultApplication(QStringLiteral("x-scheme-handler/mailto"),
                            [url, result](const std::optional<QString>& handler) {
                              // Only an answer that is present and empty means there is no mail
                              // program; nullopt, where the desktop could not be asked, still
                              // tries openUrl.
                              const bool none = handler && handler->isEmpty();
                              const bool opened = !none && QDesktopServices::openUrl(url);
                              if (result) result(opened);
                            });
  };
}

void OpenWebsite(const UrlOpener& opener, std::string_view program_dir) {
  opener(WebsiteAddress(program_dir), {});
}

void SendFeedbackMail(const UrlOpener& opener) {
  const std::string address(FeedbackEmail());
  opener("mailto:" + address + "?subject=" + std::string(kFeedbackSubject), [address](bool opened) {
    if (!opened)
      ShowMessageBox("啊? 发不了邮件, 直接发我信箱吧 [" + address + "]", "错误提示", MB_OK);
  });
}

}  // namespace vocabrix
