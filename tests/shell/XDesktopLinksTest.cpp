// The links on a real X desktop (Xvfb, Qt's xcb platform), where Qt hands an address to the
// desktop by starting xdg-open: here the test's own xdg-open and xdg-mime (FakeDesktop), which
// record what they are given. Qt keeps the xdg-open it found first, so one fake desktop serves
// every test of this program.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>

#include "FakeDesktop.h"
#include "TestSupport.h"
#include "markup/MarkupLabel.h"
#include "shell/Links.h"
#include "shell/ShellSettings.h"

namespace vocabrix {
namespace {

class XDesktopLinksTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { desktop_ = std::make_unique<test::FakeDesktop>(); }
  static void TearDownTestSuite() { desktop_.reset(); }
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    desktop_->ClearLogs();
  }
  static std::unique_ptr<test::FakeDesktop> desktop_;
};
std::unique_ptr<test::FakeDesktop> XDesktopLinksTest::desktop_;

// xdg-open starts whether or not a mail program is set up, so Qt's success says nothing: the mail
// goes to xdg-open only where the desktop names a mail program, and the learner is told where
// it names none.
TEST_F(XDesktopLinksTest, TheMailGoesToXdgOpenOnlyWhereTheDesktopNamesAMailProgram) {
  test::MessageRecorder messages;
  desktop_->SetDefault("x-scheme-handler/mailto", "mail.desktop");
  SendFeedbackMail(DesktopUrlOpener());
  ASSERT_TRUE(test::WaitUntil([] { return !desktop_->Log("xdg-open").empty(); }));
  EXPECT_EQ(desktop_->Log("xdg-open"),
            std::vector<std::string>{"mailto:" + std::string(FeedbackEmail()) +
                                     "?subject=Vocabrix1.2%20Feedback%20and%20Suggestion"});
  EXPECT_TRUE(messages.messages().empty());

  desktop_->SetDefault("x-scheme-handler/mailto", "");
  SendFeedbackMail(DesktopUrlOpener());
  ASSERT_TRUE(test::WaitUntil([&] { return !messages.messages().empty(); }));
  EXPECT_EQ(messages.messages()[0].text,
            "啊? 发不了邮件, 直接发我信箱吧 [" + std::string(FeedbackEmail()) + "]");
  EXPECT_EQ(desktop_->Log("xdg-open").size(), 1u);
  EXPECT_EQ(desktop_->Log("xdg-mime").size(), 2u);
}

// A relative link clicked in a display control, and the website's help page: both reach the
// desktop as the page beside the program, never as a web host named "help.html".
TEST_F(XDesktopLinksTest, RelativeLinksOpenThePageBesideTheProgram) {
  QWidget window;
  window.resize(300, 100);
  auto* label = new CMarkupLabel(&window, SS_LEFT, "<a href='help.html'>help</a>");
  label->setGeometry(10, 10, 200, 40);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const RECT link = label->renderer().hot_areas().at(0).rect;
  QTest::mouseClick(label, Qt::LeftButton, {},
                    QPoint((link.left + link.right) / 2, (link.top + link.bottom) / 2));
  ASSERT_TRUE(test::WaitUntil([] { return !desktop_->Log("xdg-open").empty(); }));

  OpenWebsite(DesktopUrlOpener(), "/opt/vocabrix/");
  ASSERT_TRUE(test::WaitUntil([] { return desktop_->Log("xdg-open").size() == 2; }));
  EXPECT_EQ(desktop_->Log("xdg-open"),
            (std::vector<std::string>{
                "file://" + QCoreApplication::applicationDirPath().toStdString() + "/help.html",
                "file:///opt/vocabrix/help.html"}));
  EXPECT_TRUE(desktop_->Log("xdg-mime").empty());  // the desktop took both at once
}

}  // namespace
}  // namespace vocabrix
