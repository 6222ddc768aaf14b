// The website and mail links, the About text: what reaches the desktop and what the learner reads.
#include <gtest/gtest.h>
#include <QUrl>

#include <string>
#include <vector>

#include "FakeDesktop.h"
#include "TestSupport.h"
#include "platform/raster/GbkQt.h"
#include "shell/AboutDlg.h"
#include "shell/Links.h"
#include "shell/ShellSettings.h"

namespace vocabrix {
namespace {

struct RecordingOpener {
  std::vector<std::string> addresses;
  bool answer = true;
  UrlOpener opener() {
    return [this](const std::string& address, const OpenResult& result) {
      addresses.push_back(address);
      if (result) result(answer);
    };
  }
};

TEST(Links, TheWebsiteIsAPageInTheProgramDirectoryUnlessASchemeIsGiven) {
  // The build's default names the help page shipped beside the program.
  ASSERT_EQ(WebsiteSetting(), "help.html");
  RecordingOpener recorder;
  OpenWebsite(recorder.opener(), "/opt/vocabrix dir/");
  OpenWebsite(recorder.opener(), "");
  ASSERT_EQ(recorder.addresses.size(), 2u);
  EXPECT_EQ(recorder.addresses[0], "file:///opt/vocabrix dir/help.html");
  EXPECT_EQ(recorder.addresses[1].rfind("file://", 0), 0u);
  EXPECT_TRUE(recorder.addresses[1].ends_with("/help.html"));
  EXPECT_EQ(WebsiteHostName(), "help.html");
}

TEST(Links, AProgramDirectoryNamedInGbkKeepsItsBytesInTheAddress) {
  RecordingOpener recorder;
  OpenWebsite(recorder.opener(), "/opt/\xD6\xD0\xCE\xC4 100%/");
  ASSERT_EQ(recorder.addresses.size(), 1u);
  EXPECT_EQ(recorder.addresses[0], "file:///opt/%D6%D0%CE%C4 100%25/help.html");
  // What the desktop opener hands on (QDesktopServices passes the encoded form to the launcher):
  // the name's bytes, still percent-encoded, not replacement characters.
  const QUrl url(QString::fromStdString(recorder.addresses[0]), QUrl::TolerantMode);
  EXPECT_EQ(url.toEncoded().toStdString(), "file:///opt/%D6%D0%CE%C4%20100%25/help.html");
}

TEST(Links, FeedbackMailAndItsFailureMessage) {
  RecordingOpener recorder;
  test::MessageRecorder messages;
  SendFeedbackMail(recorder.opener());
  ASSERT_EQ(recorder.addresses.size(), 1u);
  EXPECT_EQ(recorder.addresses[0], "mailto:" + std::string(FeedbackEmail()) +
                                       "?subject=Vocabrix1.2 Feedback and Suggestion");
  EXPECT_TRUE(messages.messages().empty());

  recorder.answer = false;
  SendFeedbackMail(recorder.opener());
  ASSERT_EQ(messages.messages().size(), 1u);
  const auto& message = messages.messages()[0];
  EXPECT_EQ(message.text, "啊? 发不了邮件, 直接发我信箱吧 [" + std::string(FeedbackEmail()) + "]");
  EXPECT_EQ(message.caption, GbkToQString("错误提示"));
  EXPECT_EQ(message.type, static_cast<unsigned>(MB_OK));
}

// Where the desktop names no mail program for mailto:, the learner is told, rather than xdg-open
// being started to fail unseen. The window does not wait for the desktop's answer.
TEST(Links, NoMailProgramOnTheDesktopShowsTheMessage) {
  test::FakeDesktop desktop;
  test::MessageRecorder messages;
  desktop.Hold();
  SendFeedbackMail(DesktopUrlOpener());
  ASSERT_TRUE(test::WaitUntil([&] { return !desktop.Log("xdg-mime").empty(); }));
  EXPECT_EQ(desktop.Log("xdg-mime"),
            std::vector<std::string>{"query default x-scheme-handler/mailto"});
  EXPECT_TRUE(messages.messages().empty());  // still asking
  desktop.Release();
  ASSERT_TRUE(test::WaitUntil([&] { return !messages.messages().empty(); }));
  EXPECT_EQ(messages.messages()[0].text,
            "啊? 发不了邮件, 直接发我信箱吧 [" + std::string(FeedbackEmail()) + "]");
  EXPECT_TRUE(desktop.Log("xdg-open").empty());
}

TEST(AboutBox, SixLinesWithTheProductNameFirst) {
  const std::string text = CAboutDlg::AboutText();
  EXPECT_EQ(text,
            "Vocabrix英语 1.2\n\n 版本:     1.2 \n 程序开发: " + std::string(DeveloperName()) +
                "\n 邮箱:     " + std::string(FeedbackEmail()) + "\n 网站:     help.html");
  CAboutDlg about;
  EXPECT_EQ(about.windowTitle(), GbkToQString("关于【Vocabrix英语】"));
}

}  // namespace
}  // namespace vocabrix
