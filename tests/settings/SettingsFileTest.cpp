// The settings file without Qt: where it is, the one rule for a damaged file, and the numbers
// vocabrix-cli reads, each against the text QSettings really writes.
#include "settings/SettingsFile.h"

#include <sys/stat.h>

#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace vocabrix::settings {
namespace {

// Builds a UserEnvironment from a fixed map and account home, so SettingsFilePath sees no real
// environment. A name missing from the map reads as unset (nullopt), which differs from a variable
// set to "", as the "empty" case uses. Both lambdas capture copies, so the result outlives the
// arguments.
UserEnvironment Environment(std::map<std::string, std::string> variables, std::string account) {
  return {.variable = [variables](const char* name) -> std::optional<std::string> {
            const auto found = variables.find(name);
            if (found == variables.end()) return std::nullopt;
            return found->second;
          },
          .account_home = [account] { return account; }};
}

// XDG_CONFIG_HOME counts only when set, non-empty and absolute, and a trailing slash is not
// doubled. Otherwise an absolute HOME gives HOME/.config, then the account home does. With
// neither, the path is empty.
TEST(SettingsFileTest, ThePathFollowsTheXdgRules) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> variables;
    std::string account;
    std::string path;
  };
  const Case cases[] = {
      {"XDG_CONFIG_HOME",
       {{"XDG_CONFIG_HOME", "/x/conf"}, {"HOME", "/h"}},
       "/a",
       "/x/conf/vocabrix/vocabrix.conf"},
      {"XDG_CONFIG_HOME with a slash",
       {{"XDG_CONFIG_HOME", "/x/conf/"}},
       "/a",
       "/x/conf/vocabrix/vocabrix.conf"},
      {"unset", {{"HOME", "/h"}}, "/a", "/h/.config/vocabrix/vocabrix.conf"},
      {"empty",
       {{"XDG_CONFIG_HOME", ""}, {"HOME", "/h"}},
       "/a",
       "/h/.config/vocabrix/vocabrix.conf"},
      {"relative",
       {{"XDG_CONFIG_HOME", "conf"}, {"HOME", "/h"}},
       "/a",
       "/h/.config/vocabrix/vocabrix.conf"},
      {"no HOME", {}, "/a", "/a/.config/vocabrix/vocabrix.conf"},
      {"relative HOME", {{"HOME", "h"}}, "/a", "/a/.config/vocabrix/vocabrix.conf"},
      {"no home at all", {}, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SettingsFilePath(Environment(c.variables, c.account)), c.path) << c.name;
  }
}

TEST(SettingsFileTest, TheNumbersReadAsTheirDefaultsUnlessWholeAndInRange) {
  struct Case {
    const char* text;
    int new_per_day;
    int day_start_hour;
  };
  // 1 and 999, and 0 and 23, are the bounds that are kept. The values 0, 1000, "12x", an empty
  // value, a number past int and 4.5 fall back to 20 and 4. Spaces, a trailing "; comment" and
  // quotes are stripped, so "newPerDay = 30 ; a comment" gives 30. Only the [review] group counts.
  // For a repeated key the last one wins: 40 then 41 gives 41.
  const Case cases[] = {
      {"[review]\nnewPerDay=35\ndayStartHour=6\n", 35, 6},
      {"[review]\nnewPerDay=1\ndayStartHour=0\n", 1, 0},
      {"[review]\nnewPerDay=999\ndayStartHour=23\n", 999, 23},
      {"[review]\nnewPerDay=0\ndayStartHour=24\n", 20, 4},
      {"[review]\nnewPerDay=1000\ndayStartHour=-1\n", 20, 4},
      {"[review]\nnewPerDay=12x\ndayStartHour=\n", 20, 4},
      {"[review]\nnewPerDay=99999999999999\ndayStartHour=4.5\n", 20, 4},
      {"[review]\nnewPerDay = 30 ; a comment\ndayStartHour=\"7\"\n", 30, 7},
      {"[review]\r\nnewPerDay=31\r\n", 31, 4},                          // Windows line ends
      {"\xef\xbb\xbf[review]\nnewPerDay=32\n", 32, 4},                  // a byte-order mark
      {"[reminder]\nnewPerDay=33\n[review]\ndayStartHour=5\n", 20, 5},  // another group's
      {"newPerDay=34\n[General]\ndayStartHour=5\n", 20, 4},             // no group at all
      {"[review]\nnewPerDay=40\n[review]\nnewPerDay=41\n", 41, 4},      // the last one counts
  };
  for (const Case& c : cases) {
    std::map<std::string, std::string> entries;
    // The entries are parsed from text and put by hand into a SettingsFile marked kRead. This
    // tests IntSetting's rule alone, with no file on disk.
    ASSERT_TRUE(ParseSettingsText(c.text, entries)) << c.text;
    SettingsFile file;
    file.state = SettingsFile::State::kRead;
    file.entries = entries;
    EXPECT_EQ(IntSetting(file, kNewPerDay), c.new_per_day) << c.text;
    EXPECT_EQ(IntSetting(file, kDayStartHour), c.day_start_hour) << c.text;
  }
}

TEST(SettingsFileTest, ADamagedOrUnreadableFileGivesTheDefaultsWithANote) {
  test::TempDir dir;
  const std::string path = dir.File("vocabrix.conf");
  struct Case {
    const char* name;
    std::string bytes;
    SettingsFile::State state;
  };
  // An empty file, or one of only comments and blank lines, is read. Random bytes, a NUL,
  // non-UTF-8 bytes, an unclosed section, a line without '=', or more than 1 MiB (here the header
  // plus 1048576 semicolons) make it kDamaged.
  const Case cases[] = {
      {"good", "[review]\nnewPerDay=50\n", SettingsFile::State::kRead},
      {"empty", "", SettingsFile::State::kRead},
      {"comments and blanks", "; note\n\n  \n[review]\nnewPerDay=50\n", SettingsFile::State::kRead},
      {"noise", test::RandomBytes(3000, 7), SettingsFile::State::kDamaged},
      {"a NUL byte", std::string("[review]\nnewPerDay=50\n\0\n", 24),
       SettingsFile::State::kDamaged},
      {"not UTF-8", "[review]\nnewPerDay=50\nname=\xb0\xa1\n", SettingsFile::State::kDamaged},
      {"a section without its end", "[review\nnewPerDay=50\n", SettingsFile::State::kDamaged},
      {"a line that is no entry", "[review]\nnewPerDay=50\nnewPerDay\n",
       SettingsFile::State::kDamaged},
      {"longer than 1 MiB", "[review]\nnewPerDay=50\n" + std::string(1 << 20, ';'),
       SettingsFile::State::kDamaged},
  };
  // Each case overwrites the same path before it is read.
  for (const Case& c : cases) {
    test::WriteFileBytes(path, c.bytes);
    const SettingsFile file = ReadSettingsFile(path);
    EXPECT_EQ(file.state, c.state) << c.name;
    const bool used = c.state == SettingsFile::State::kRead;
    // The value is 50 only when the file was read and holds the entry. The empty file reads fine
    // but still gives the default 20. The note is empty exactly when the file is used.
    EXPECT_EQ(IntSetting(file, kNewPerDay), used && !c.bytes.empty() ? 50 : 20) << c.name;
    EXPECT_EQ(SettingsFileNote(path, file).empty(), used) << c.name;
  }

  // A missing file is kMissing with an empty note: having no file is not treated as damage.
  std::remove(path.c_str());
  EXPECT_EQ(ReadSettingsFile(path).state, SettingsFile::State::kMissing);
  EXPECT_EQ(SettingsFileNote(path, ReadSettingsFile(path)), "");
  // A directory at the path is kUnreadable. Its note names the path and the system's reason.
  ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
  const SettingsFile folder = ReadSettingsFile(path);
  EXPECT_EQ(folder.state, SettingsFile::State::kUnreadable);
  EXPECT_EQ(SettingsFileNote(path, folder),
            "the settings file " + path +
                " cannot be read (Is a directory); the settings are "
                "the defaults");
}

TEST(SettingsFileTest, TheOtherValuesKinds) {
  struct Case {
    const char* text;
    bool clock;
    bool date;
  };
  // IsClockTime wants two-digit HH:MM from 00:00 to 23:59. IsDateOrEmpty wants a real calendar
  // date, so the leap day 2024-02-29 passes and 2026-02-29 fails. The empty string passes too.
  const Case cases[] = {{"20:00", true, false},
                        {"00:00", true, false},
                        {"23:59", true, false},
                        {"24:00", false, false},
                        {"7:30", false, false},
                        {"07:60", false, false},
                        {"2026-02-28", false, true},
                        {"2024-02-29", false, true},
                        {"2026-02-29", false, false},
                        {"2026-13-01", false, false},
                        {"", false, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(IsClockTime(c.text), c.clock) << c.text;
    EXPECT_EQ(IsDateOrEmpty(c.text), c.date) << c.text;
  }
  // StoredKey turns the group "general" into "General", the spelling QSettings reads back, and
  // leaves other keys unchanged.
  EXPECT_EQ(StoredKey("general/openWebsite"), "General/openWebsite");
  EXPECT_EQ(StoredKey("review/newPerDay"), "review/newPerDay");
}

}  // namespace
}  // namespace vocabrix::settings
