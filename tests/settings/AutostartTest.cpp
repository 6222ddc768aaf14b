// The autostart entry: its place by the XDG rules, its Exec line for any path, and writing and
// removing it on a real folder.
#include "settings/Autostart.h"

#include <string>

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace vocabrix::settings {
namespace {

// Builds an environment where only XDG_CONFIG_HOME is set, to the given value, and the account
// home is /home/a; every other variable reads as unset.
UserEnvironment WithConfigHome(const std::string& config) {
  return {.variable = [config](const char* name) -> std::optional<std::string> {
            if (std::string(name) == "XDG_CONFIG_HOME") return config;
            return std::nullopt;
          },
          .account_home = [] { return std::string("/home/a"); }};
}

TEST(AutostartTest, TheExecLineRunsTheProgramWhateverItsPath) {
  struct Case {
    const char* program;
    const char* exec;
  };
  const Case cases[] = {
      {"/usr/lib/vocabrix/vocabrix", R"("/usr/lib/vocabrix/vocabrix")"},
      {"/home/a/My Programs/vocabrix", R"("/home/a/My Programs/vocabrix")"},
      {"/opt/a\"b/vocabrix", R"("/opt/a\\"b/vocabrix")"},
      {"/opt/$HOME`x`/vocabrix", R"("/opt/\\$HOME\\`x\\`/vocabrix")"},
      {"/opt/a\\b/vocabrix", R"("/opt/a\\\\b/vocabrix")"},
      {"/opt/100%/vocabrix", R"("/opt/100%%/vocabrix")"},
      {"/opt/\xe8\x8b\xb1/vocabrix", "\"/opt/\xe8\x8b\xb1/vocabrix\""},
  };
  for (const Case& c : cases) EXPECT_EQ(ExecValue(c.program), c.exec) << c.program;
}

TEST(AutostartTest, TheEntryIsWrittenAndRemovedWhereTheDesktopLooks) {
  test::TempDir dir;
  const std::string entry = AutostartEntryPath("example.App", WithConfigHome(dir.File("cfg")));
  EXPECT_EQ(entry, dir.File("cfg/autostart/example.App.desktop"));
  // A relative XDG_CONFIG_HOME is ignored, so the path falls back to .config under the account
  // home.
  EXPECT_EQ(AutostartEntryPath("example.App", WithConfigHome("relative")),
            "/home/a/.config/autostart/example.App.desktop");

  EXPECT_FALSE(AutostartEntryExists(entry));
  EXPECT_EQ(RemoveAutostartEntry(entry), 0);  // nothing there: nothing to do
  ASSERT_EQ(WriteAutostartEntry(entry, "/opt/my apps/vocabrix", "vocabrix"), 0);
  EXPECT_TRUE(AutostartEntryExists(entry));
  const std::string text = test::ReadFileBytes(entry);
  // rfind from position 0 only matches at the start, so this checks the file begins with the
  // header.
  EXPECT_EQ(text.rfind("[Desktop Entry]\nType=Application\n", 0), 0u);
  EXPECT_NE(text.find("\nExec=\"/opt/my apps/vocabrix\"\n"), std::string::npos);
  EXPECT_NE(text.find(reinterpret_cast<const char*>(u8"\nName[zh_CN]=Vocabrix英语\n")),
            std::string::npos)
      << "UTF-8";
  EXPECT_EQ(RemoveAutostartEntry(entry), 0);
  EXPECT_FALSE(AutostartEntryExists(entry));

  // A file where the autostart folder should be.
  test::WriteFileBytes(dir.File("cfg2"), "");
  // cfg2 is a regular file, so the autostart folder under it cannot be created and the write must
  // report failure.
  const std::string blocked = AutostartEntryPath("example.App", WithConfigHome(dir.File("cfg2")));
  EXPECT_NE(WriteAutostartEntry(blocked, "/x", "vocabrix"), 0);
}

}  // namespace
}  // namespace vocabrix::settings
