// vocabrix-cli's review commands on a fixture dictionary, run in-process: a history replayed
// with --at, the order of the due and new words, the marks a rating stores, and the failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "CliCommand.h"
#include "DictionaryFixture.h"
#include "TestSupport.h"
#include "review/ReviewLog.h"
#include "review/ReviewSession.h"
#include "settings/ProgramSettings.h"
#include "settings/SettingsFile.h"
#include "study/ArchiveStore.h"

namespace vocabrix::cli {
namespace {

constexpr long long kStart = 1700000000;  // 2023-11-14 22:13:20 UTC

// Fixture: a dictionary of four words (ids 1 to 4, named word1 to word4, with the same explanation
// and flags), an empty study folder, and one archive made over them whose index path is index_.
// Run, Rate and Due drive the CLI in-process against that directory.
class CliReviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<DictWord> words;
    for (int id = 1; id <= 4; ++id) {
      words.push_back({id, "word" + std::to_string(id), "", 0, "n.\\n词", 1 | 8});
    }
    ASSERT_TRUE(test::WriteDictionary(dir_.File("Vocabrix.dll"), words));
    std::filesystem::create_directory(dir_.File("study"));
    ASSERT_EQ(Run({"archive", "create", "theme", "3", "0"}), kExitOk) << err();
    // archive create prints the index path, a tab and the rest of the record; the text before the
    // first tab is the path.
    index_ = out().substr(0, out().find('\t'));
  }

  // Puts --dir first and empties both streams, so out() and err() hold this run's output alone.
  int Run(std::vector<std::string> args) {
    args.insert(args.begin(), {"--dir", dir_.path()});
    out_.str({});
    err_.str({});
    return RunCli(args, "/nonexistent/", out_, err_);
  }
  // Builds archive rate INDEX POSITION RATING --at T, with ratings 1 (Again) to 4 (Easy); --json
  // asks for the JSON record instead of the tab-separated line.
  int Rate(int position, int rating, long long at, bool json = false) {
    std::vector<std::string> args = {
        "archive",         "rate", index_, std::to_string(position), std::to_string(rating), "--at",
        std::to_string(at)};
    if (json) args.push_back("--json");
    return Run(args);
  }
  // EXPECT rather than ASSERT: a failing run is recorded, but its output is still returned for the
  // caller's own checks.
  std::string Due(long long at) {
    EXPECT_EQ(Run({"archive", "due", index_, "--at", std::to_string(at)}), kExitOk) << err();
    return out();
  }
  std::string out() const { return out_.str(); }
  std::string err() const { return err_.str(); }

  test::TempDir dir_;
  std::string index_;
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(CliReviewTest, RatingsReplayedWithAtGiveTheSchedulersCards) {
  // The figures are ts-fsrs's for a new word rated Good, then Good after 228 seconds.
  ASSERT_EQ(Rate(1, 3, kStart, true), kExitOk) << err();
  EXPECT_EQ(out(),
            "{\"position\":1,\"word\":\"word1\",\"state\":\"learning\",\"step\":1,"
            "\"stability\":2.3065,\"difficulty\":2.11810397,\"due\":" +
                std::to_string(kStart + 600) + "}\n");
  // The second rating, 228 seconds later, moves the word to review at step 0, due two days on:
  // kStart + 228 + 2 × 86400 = 1700173028.
  ASSERT_EQ(Rate(1, 3, kStart + 228), kExitOk) << err();
  EXPECT_EQ(out(), "1\tword1\treview\t0\t2.3065\t2.11121424\t" +
                       std::to_string(kStart + 228 + 2 * 86400) + "\n");
  // Each rating appends one fixed-size record to the archive's review log, so two ratings leave
  // exactly two records.
  EXPECT_EQ(std::filesystem::file_size(CArchiveStore::ReviewLogPath(index_)),
            2 * review::kReviewRecordSize);
}

TEST_F(CliReviewTest, DueWordsComeFirstOldestDueFirstThenNewWords) {
  // Before any rating every word is new, listed in position order with due 0.
  EXPECT_EQ(Due(kStart),
            "1\tword1\tnew\t0\n2\tword2\tnew\t0\n3\tword3\tnew\t0\n4\tword4\tnew\t0\n");
  ASSERT_EQ(Rate(3, 3, kStart), kExitOk) << err();  // due in 10 minutes
  ASSERT_EQ(Rate(2, 1, kStart), kExitOk) << err();  // due in 1 minute
  // At kStart + 30 neither rated word is due (word 2 falls due at +60, word 3 at +600), and once
  // rated neither counts as new, so only words 1 and 4 remain.
  EXPECT_EQ(Due(kStart + 30), "1\tword1\tnew\t0\n4\tword4\tnew\t0\n");
  // At kStart + 3600 both are due and come first: word 2, due earlier at +60, before word 3, then
  // the new words.
  EXPECT_EQ(Due(kStart + 3600), "2\tword2\tlearning\t" + std::to_string(kStart + 60) +
                                    "\n3\tword3\tlearning\t" + std::to_string(kStart + 600) +
                                    "\n1\tword1\tnew\t0\n4\tword4\tnew\t0\n");
  // --json before the command gives the same selection as an array of objects.
  ASSERT_EQ(Run({"--json", "archive", "due", index_, "--at", std::to_string(kStart + 30)}),
            kExitOk);
  EXPECT_EQ(out(),
            "[{\"position\":1,\"word\":\"word1\",\"state\":\"new\",\"due\":0},"
            "{\"position\":4,\"word\":\"word4\",\"state\":\"new\",\"due\":0}]\n");
  // Again stored the hard mark of word 2.
  ASSERT_EQ(Run({"archive", "show", index_, "--hard"}), kExitOk);
  EXPECT_NE(out().find("word2"), std::string::npos);
  EXPECT_EQ(out().find("word3"), std::string::npos);
}

// Each case must exit with its status, start stderr with its message and print nothing. A value
// that cannot be read as a 64-bit number is a usage error, while a readable time outside 946684800
// to 7258118399 is a failure.
TEST_F(CliReviewTest, FailuresAndBadUsage) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string message;  // the start of what stderr says
  } cases[] = {
      {"rating 5",
       {"archive", "rate", index_, "1", "5"},
       kExitFailure,
       "vocabrix-cli: the rating must be 1 (Again), 2 (Hard), 3 (Good) or 4 (Easy), not 5"},
      {"rating not a number",
       {"archive", "rate", index_, "1", "good"},
       kExitFailure,
       "vocabrix-cli: the rating must be"},
      {"position 0",
       {"archive", "rate", index_, "0", "3"},
       kExitFailure,
       "vocabrix-cli: the archive " + index_ + " has no word at position 0 (its words are 1 to 4)"},
      {"position past the end",
       {"archive", "rate", index_, "5", "3"},
       kExitFailure,
       "vocabrix-cli: the archive " + index_ + " has no word at position 5"},
      {"position not a number",
       {"archive", "rate", index_, "one", "3"},
       kExitFailure,
       "vocabrix-cli: the archive " + index_ + " has no word at position one"},
      {"missing archive",
       {"archive", "rate", "idx_missing", "1", "3"},
       kExitFailure,
       "vocabrix-cli: cannot read the archive " + dir_.File("study/idx_missing")},
      {"missing archive, due",
       {"archive", "due", "idx_missing"},
       kExitFailure,
       "vocabrix-cli: cannot read the archive"},
      {"--at without a time",
       {"archive", "due", index_, "--at"},
       kExitUsage,
       "vocabrix-cli: --at needs its value: --at T\nusage:"},
      {"--at not a number",
       {"archive", "rate", index_, "1", "3", "--at", "noon"},
       kExitUsage,
       "vocabrix-cli: --at needs a time in whole UTC seconds, not noon\nusage:"},
      {"unknown option",
       {"archive", "due", index_, "--soon"},
       kExitUsage,
       "vocabrix-cli: unknown option --soon\nusage:"},
      {"--at 0",
       {"archive", "rate", index_, "1", "3", "--at", "0"},
       kExitFailure,
       "vocabrix-cli: the review time 0 (1970-01-01 00:00:00 UTC) is outside the times a review "
       "can have, 946684800 (2000-01-01 00:00:00 UTC) to 7258118399 (2199-12-31 23:59:59 UTC)"},
      {"--at negative",
       {"archive", "rate", index_, "1", "3", "--at", "-1"},
       kExitFailure,
       "vocabrix-cli: the review time -1 (1969-12-31 23:59:59 UTC) is outside"},
      {"--at the greatest time",
       {"archive", "rate", index_, "1", "3", "--at", "9223372036854775807"},
       kExitFailure,
       "vocabrix-cli: the review time 9223372036854775807 is outside"},
      {"--at the least time",
       {"archive", "rate", index_, "1", "3", "--at", "-9223372036854775808"},
       kExitFailure,
       "vocabrix-cli: the review time -9223372036854775808 is outside"},
      {"--at a second before 2000",
       {"archive", "rate", index_, "1", "3", "--at", "946684799"},
       kExitFailure,
       "vocabrix-cli: the review time 946684799 (1999-12-31 23:59:59 UTC) is outside"},
      {"--at 2200",
       {"archive", "rate", index_, "1", "3", "--at", "7258118400"},
       kExitFailure,
       "vocabrix-cli: the review time 7258118400 (2200-01-01 00:00:00 UTC) is outside"},
      {"--at beyond 64 bits",
       {"archive", "rate", index_, "1", "3", "--at", "9223372036854775808"},
       kExitUsage,
       "vocabrix-cli: --at needs a time in whole UTC seconds, not 9223372036854775808\nusage:"},
      {"due --at 0",
       {"archive", "due", index_, "--at", "0"},
       kExitFailure,
       "vocabrix-cli: the review time 0 (1970-01-01 00:00:00 UTC) is outside"},
      {"a word too many",
       {"archive", "due", index_, "1"},
       kExitUsage,
       "vocabrix-cli: unexpected argument 1\nusage:"},
  };
  // SCOPED_TRACE names the failing case in gtest's output, since all cases share the same
  // expectations.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run(c.args), c.status);
    EXPECT_EQ(err().substr(0, c.message.size()), c.message);
    EXPECT_EQ(out(), "");
  }
  // No case got as far as writing a rating: the archive still has no review log.
  EXPECT_FALSE(std::filesystem::exists(CArchiveStore::ReviewLogPath(index_)));
}

// A word's ratings must not go back in time. One second before its last review is refused, the
// same second is accepted, and another word with no review yet may take the earlier time.
TEST_F(CliReviewTest, ARatingBeforeTheWordsLastReviewIsRefused) {
  ASSERT_EQ(Rate(1, 3, kStart), kExitOk) << err();
  EXPECT_EQ(Rate(1, 4, kStart - 1), kExitFailure);
  EXPECT_EQ(err(),
            "vocabrix-cli: the review time 1699999999 (2023-11-14 22:13:19 UTC) is before the last "
            "review of the word at position 1, 1700000000 (2023-11-14 22:13:20 UTC)\n");
  EXPECT_EQ(out(), "");
  // The refused rating appended nothing: the log still holds the one record of the first rating.
  EXPECT_EQ(std::filesystem::file_size(CArchiveStore::ReviewLogPath(index_)),
            review::kReviewRecordSize);
  EXPECT_EQ(Rate(1, 4, kStart), kExitOk) << err();      // at the same second: taken
  EXPECT_EQ(Rate(2, 3, kStart - 1), kExitOk) << err();  // another word has its own
}

// archive due lists what the review window would offer: review words from the start (4:00
// local) of the day they fall due, learning words at their time, under the learner's zone.
TEST_F(CliReviewTest, DueWordsFollowTheLocalReviewDaysAsTheWindowHasThem) {
  // Each case rates words 1, 2 and 3 at one moment in one zone, then checks the queue one second
  // before day_start and at day_start.
  struct Case {
    const char* name;
    const char* zone;
    long long rated;      // word 1 Easy (8 days), word 2 Again, word 3 Good
    long long day_start;  // 4:00 of the day word 1 falls due
  } cases[] = {
      {"UTC, 2027-03-01 22:00", "UTC", 1803938400, 1804564800},
      {"Shanghai, 2027-03-01 22:00", "Asia/Shanghai", 1803909600, 1804536000},
      // Due 2027-03-15 00:30 EDT, on the review day of 2027-03-14.
      {"New York, 2027-03-06 23:30 EST", "America/New_York", 1804393800, 1805011200},
      {"New York, 2027-11-01 22:00 EDT", "America/New_York", 1825120800, 1825750800},
  };
  DictConnection no_dictionary;  // the review needs none
  const CArchiveStore store(no_dictionary, dir_.path() + "/");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The zone holds for this iteration only; its destructor restores TZ before the next case.
    test::ScopedTimeZone zone(c.zone);
    // Removing the log makes each case start from new words; otherwise the earlier cases' ratings
    // would still count.
    std::filesystem::remove(CArchiveStore::ReviewLogPath(index_));
    ASSERT_EQ(Rate(1, 4, c.rated), kExitOk) << err();
    ASSERT_EQ(Rate(2, 1, c.rated), kExitOk) << err();
    ASSERT_EQ(Rate(3, 3, c.rated), kExitOk) << err();
    StudyArchive archive;
    ASSERT_TRUE(store.OpenArchive(archive, index_));
    // The session reads the same archive and log through the store, so its queue can be compared
    // with the CLI's list.
    review::ReviewSession session(store);
    ASSERT_TRUE(session.Open(archive));
    const struct {
      long long at;
      std::string positions;
    } checks[] = {{c.day_start - 1, "2 3 4"}, {c.day_start, "2 3 1 4"}};
    for (const auto& check : checks) {
      std::string positions;
      std::istringstream lines(Due(check.at));
      for (std::string line; std::getline(lines, line);) {
        // Keeps each line's first field, the position, joined by spaces: lines starting "2\t" and
        // "3\t" give "2 3".
        positions += (positions.empty() ? "" : " ") + line.substr(0, line.find('\t'));
      }
      EXPECT_EQ(positions, check.positions) << check.at;
      std::string queue;
      // Queue gives the positions in the order the session would offer them; they must match the
      // CLI's list exactly.
      for (int position : session.Queue(check.at)) {
        queue += (queue.empty() ? "" : " ") + std::to_string(position);
      }
      EXPECT_EQ(queue, positions) << check.at;
    }
  }
}

// archive due takes the daily number of new words and the hour review days begin from the
// settings the program keeps, so that both list the same queue; rate and the Anki export take
// the same hour.
TEST_F(CliReviewTest, DueFollowsTheProgramsSettingsFile) {
  // The settings file the program itself reads; every case removes what the last one wrote before
  // writing its own.
  const std::string path = settings::SettingsFilePath();
  ASSERT_FALSE(path.empty());
  // Under UTC the start hour counts in UTC, so 05:00 UTC falls after a 4:00 day start and before a
  // 6:00 one.
  const test::ScopedTimeZone utc("UTC");
  // Word 1 rated Easy on 2027-03-01 at 22:00 UTC is due on the review day of 2027-03-09.
  ASSERT_EQ(Rate(1, 4, 1803938400), kExitOk) << err();
  const long long eighth_day_at_5 = 1804568400;  // 2027-03-09 05:00 UTC
  // The same parsing as the test above: the position fields of archive due's lines at time at,
  // joined by spaces.
  const auto positions = [this](long long at) {
    std::string listed;
    std::istringstream lines(Due(at));
    for (std::string line; std::getline(lines, line);) {
      listed += (listed.empty() ? "" : " ") + line.substr(0, line.find('\t'));
    }
    return listed;
  };
  struct Case {
    const char* name;
    int new_per_day;     // 0: not set
    int day_start_hour;  // -1: not set
    const char* due;
  };
  // new_per_day caps the new words listed: with 2, words 2 and 3 follow the due word 1; with 1 and
  // days from 6:00, word 1 is not yet due and only word 2 remains.
  const Case cases[] = {
      {"the defaults", 0, -1, "1 2 3 4"},
      {"two new words a day", 2, -1, "1 2 3"},
      {"days from 6:00", 0, 6, "2 3 4"},  // word 1 waits for the day that begins at 6:00
      {"both", 1, 6, "2"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(path);
    {
      settings::ProgramSettings kept(path);
      if (c.new_per_day != 0) {
        ASSERT_TRUE(kept.Set(settings::kNewPerDay, c.new_per_day));
      }
      if (c.day_start_hour >= 0) {
        ASSERT_TRUE(kept.Set(settings::kDayStartHour, c.day_start_hour));
      }
    }
    // stderr must stay empty: a valid file, or none at all, draws no message.
    EXPECT_EQ(positions(eighth_day_at_5), c.due) << c.name;
    EXPECT_EQ(err(), "") << c.name;
  }

  // A damaged file: the defaults, and a line saying so.
  test::WriteFileBytes(path, "[review]\nnewPerDay=2\n\x80\x81 garbage\n");
  EXPECT_EQ(positions(eighth_day_at_5), "1 2 3 4");
  EXPECT_EQ(err(), "vocabrix-cli: the settings file " + path +
                       " is damaged; the settings are the defaults\n");
  // Removed so that later tests find no settings file left by this one.
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace vocabrix::cli
