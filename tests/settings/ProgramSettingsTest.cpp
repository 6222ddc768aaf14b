// The program's settings through QSettings, on real files: every setting kept across a restart
// (the object made again from the file), the file damaged or unreadable in each way a learner
// meets it, a write that fails half-way (the disk full: RLIMIT_FSIZE), and values outside their
// ranges.
#include "settings/ProgramSettings.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "settings/SettingsFile.h"

namespace vocabrix::settings {
namespace {

std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

const std::string kUtf8Archive = reinterpret_cast<const char*>(u8"/home/学习/study/idx_1");

// Every setting at its default.
void ExpectDefaults(const ProgramSettings& settings, const char* name) {
  EXPECT_EQ(settings.Get(kNewPerDay), 20) << name;
  EXPECT_EQ(settings.Get(kDayStartHour), 4) << name;
  EXPECT_FALSE(settings.Get(kReminderEnabled)) << name;
  EXPECT_EQ(settings.Get(kReminderTime), "20:00") << name;
  EXPECT_TRUE(settings.Get(kOpenWebsite)) << name;
  EXPECT_FALSE(settings.Get(kAutostart)) << name;
  EXPECT_EQ(settings.Get(kLastView), "library") << name;
  EXPECT_FALSE(settings.Get(kWindowPosition).has_value()) << name;
  EXPECT_EQ(settings.Get(kLastArchive), "") << name;
  EXPECT_EQ(settings.Get(kReviewWindowSize), QSize(720, 560)) << name;
}

TEST(ProgramSettingsTest, EverySettingIsKeptAcrossARestart) {
  test::TempDir dir;
  const std::string path = dir.File("conf/vocabrix/vocabrix.conf");  // folders made as needed
  {
    ProgramSettings settings(path);
    ExpectDefaults(settings, "a missing file");
    EXPECT_TRUE(settings.Set(kNewPerDay, 35));
    EXPECT_TRUE(settings.Set(kDayStartHour, 0));
    EXPECT_TRUE(settings.Set(kReminderEnabled, true));
    EXPECT_TRUE(settings.Set(kReminderTime, "07:45"));
    EXPECT_TRUE(settings.Set(kReminderLastShown, "2026-12-17"));
    EXPECT_TRUE(settings.Set(kOpenWebsite, false));
    EXPECT_TRUE(settings.Set(kAutostart, true));
    EXPECT_TRUE(settings.Set(kLastView, "study"));
    EXPECT_TRUE(settings.Set(kWindowPosition, QPoint(-20, 35)));
    EXPECT_TRUE(settings.Set(kLastArchive, kUtf8Archive));
    EXPECT_TRUE(settings.Set(kLastExportFolder, "/media/\xb0\xa1\xff"));  // GBK bytes
    EXPECT_TRUE(settings.Set(kReviewWindowSize, QSize(900, 700)));
  }
  // Qt keeps what a process read or wrote of a file while the file stays unchanged: a file
  // touched since is read again from the disk, as a program started anew reads it.
  const timespec earlier[2] = {{0, UTIME_OMIT}, {1'000'000'000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), earlier, 0), 0);
  const ProgramSettings again(path);
  EXPECT_TRUE(again.file_in_use());
  EXPECT_EQ(again.Get(kNewPerDay), 35);
  EXPECT_EQ(again.Get(kDayStartHour), 0);
  EXPECT_TRUE(again.Get(kReminderEnabled));
  EXPECT_EQ(again.Get(kReminderTime), "07:45");
  EXPECT_EQ(again.Get(kReminderLastShown), "2026-12-17");
  // Regression: QSettings reads the group "general" back as "General", so that a setting of
  // that group was lost at every restart.
  EXPECT_FALSE(again.Get(kOpenWebsite));
  EXPECT_TRUE(again.Get(kAutostart));
  EXPECT_EQ(again.Get(kLastView), "study");
  EXPECT_EQ(again.Get(kWindowPosition), QPoint(-20, 35));
  EXPECT_EQ(again.Get(kLastArchive), kUtf8Archive);
  EXPECT_EQ(again.Get(kLastExportFolder), "/media/\xb0\xa1\xff");
  EXPECT_EQ(again.Get(kReviewWindowSize), QSize(900, 700));

  // vocabrix-cli reads the same numbers from the file QSettings wrote.
  const SettingsFile file = ReadSettingsFile(path);
  EXPECT_EQ(file.state, SettingsFile::State::kRead);
  EXPECT_EQ(IntSetting(file, kNewPerDay), 35);
  EXPECT_EQ(IntSetting(file, kDayStartHour), 0);
  EXPECT_EQ(FolderNames(dir.File("conf/vocabrix")), std::vector<std::string>{"vocabrix.conf"});
}

TEST(ProgramSettingsTest, ValuesOutsideTheirRangesReadAsTheDefaults) {
  test::TempDir dir;
  const std::string path = dir.File("vocabrix.conf");
  test::WriteFileBytes(path,
                       "[review]\nnewPerDay=0\ndayStartHour=24\nwindowSize=@Size(100 50)\n"
                       "[reminder]\nenabled=yes\ntime=25:00\nlastShown=2026-02-30\n"
                       "[%General]\nopenWebsite=0\n"
                       "[window]\nlastView=sponsor\nposition=10,20\n");
  ProgramSettings settings(path);
  EXPECT_TRUE(settings.file_in_use());
  ExpectDefaults(settings, "out of range");
  EXPECT_EQ(settings.Get(kReminderLastShown), "");
  // Nor is such a value stored.
  EXPECT_FALSE(settings.Set(kNewPerDay, 1000));
  EXPECT_FALSE(settings.Set(kDayStartHour, -1));
  EXPECT_FALSE(settings.Set(kReminderTime, "8:00"));
  EXPECT_FALSE(settings.Set(kLastView, "other"));
  EXPECT_FALSE(settings.Set(kReviewWindowSize, QSize(20000, 600)));
  EXPECT_EQ(ReadSettingsFile(path).entries.at("review/newPerDay"), "0");
}

TEST(ProgramSettingsTest, ADamagedOrUnreadableFileGivesTheDefaultsAndANote) {
  struct Case {
    const char* name;
    std::string bytes;  // empty: made by `make`
    bool folder = false;
    mode_t mode = 0644;
    bool replaced_at_next_set;
  };
  const Case cases[] = {
      {"noise", test::RandomBytes(4096, 11), false, 0644, true},
      {"a settings file cut by a NUL run",
       std::string("[review]\nnewPerDay=50\n") + std::string(64, '\0'), false, 0644, true},
      {"a section without its end", "[review\nnewPerDay=50\n", false, 0644, true},
      {"a folder in its place", "", true, 0755, false},
      {"no read permission", "[review]\nnewPerDay=50\n", false, 0000, false},
  };
  for (const Case& c : cases) {
    // In a child: root reads a file of mode 000 unless it gives up its override.
    const int status = test::ExitStatusInChild([&c] {
      if (!test::ObeyPermissionBitsHere()) return test::kSkippedStatus;
      test::TempDir dir;
      const std::string path = dir.File("vocabrix.conf");
      if (c.folder) {
        std::filesystem::create_directory(path);
      } else {
        test::WriteFileBytes(path, c.bytes);
        ::chmod(path.c_str(), c.mode);
      }
      const auto* result = testing::UnitTest::GetInstance()->current_test_info()->result();
      const int parts_before = result->total_part_count();
      testing::internal::CaptureStderr();
      bool ok = true;
      {
        ProgramSettings settings(path);
        ok = !settings.file_in_use();
        ExpectDefaults(settings, c.name);
        const bool stored = settings.Set(kNewPerDay, 30);
        ok = ok && stored == c.replaced_at_next_set;
      }
      const std::string err = testing::internal::GetCapturedStderr();
      // One line on opening, one more for a write that failed.
      const auto lines = std::count(err.begin(), err.end(), '\n');
      ok = ok && lines == (c.replaced_at_next_set ? 1 : 2) && err.find(path) != std::string::npos;
      if (c.replaced_at_next_set) {
        // The new file holds what was set, none of the damage.
        ok = ok && test::ReadFileBytes(path) == "[review]\nnewPerDay=30\n";
      } else if (!c.folder) {
        ::chmod(path.c_str(), 0644);
        ok = ok && test::ReadFileBytes(path) == c.bytes;
      } else {
        ok = ok && std::filesystem::is_directory(path);
      }
      return ok && result->total_part_count() == parts_before ? 0 : 1;
    });
    if (status == test::kSkippedStatus) GTEST_SKIP() << "cannot drop root's override";
    EXPECT_EQ(status, 0) << c.name;
  }
}

TEST(ProgramSettingsTest, AWriteThatFailsLeavesTheFileAsItWas) {
  test::TempDir dir;
  const std::string path = dir.File("vocabrix.conf");
  {
    ProgramSettings settings(path);
    ASSERT_TRUE(settings.Set(kNewPerDay, 42));
    ASSERT_TRUE(settings.Set(kLastArchive, std::string(200, 'a')));
  }
  const std::string before = test::ReadFileBytes(path);
  // The disk fills while the new file is written: QSettings writes it beside the old one and
  // renames it only once whole.
  const int status = test::ExitStatusInChild([&] {
    const test::FileSizeLimit full(64);
    ProgramSettings settings(path);
    return settings.Set(kNewPerDay, 43) ? 1 : 0;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(test::ReadFileBytes(path), before);
  EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"vocabrix.conf"});
  EXPECT_EQ(ProgramSettings(path).Get(kNewPerDay), 42);
}

TEST(ProgramSettingsTest, TwoWritersKeepEachOthersSettings) {
  // The reminder and the window each hold their own object on one file.
  test::TempDir dir;
  const std::string path = dir.File("vocabrix.conf");
  ProgramSettings window(path);
  ASSERT_TRUE(window.Set(kNewPerDay, 25));
  const int status = test::ExitStatusInChild([&] {
    ProgramSettings reminder(path);
    return reminder.Set(kReminderLastShown, "2026-12-18") ? 0 : 1;
  });
  ASSERT_EQ(status, 0);
  ASSERT_TRUE(window.Set(kDayStartHour, 6));
  const ProgramSettings again(path);
  EXPECT_EQ(again.Get(kNewPerDay), 25);
  EXPECT_EQ(again.Get(kReminderLastShown), "2026-12-18");
  EXPECT_EQ(again.Get(kDayStartHour), 6);
}

}  // namespace
}  // namespace vocabrix::settings
