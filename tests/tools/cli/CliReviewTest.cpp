// vocabrix-cli's review commands on a fixture dictionary, run in-process: a history replayed
// with --at, the order of the due and new words, the marks a rating stores, and the failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "CliCommand.h"
#include "DictionaryFixture.h"
#include "review/ReviewLog.h"
#include "study/ArchiveStore.h"

namespace vocabrix::cli {
namespace {

constexpr long long kStart = 1700000000;  // 2023-11-14 22:13:20 UTC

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
    index_ = out().substr(0, out().find('\t'));
  }

  int Run(std::vector<std::string> args) {
    args.insert(args.begin(), {"--dir", dir_.path()});
    out_.str({});
    err_.str({});
    return RunCli(args, "/nonexistent/", out_, err_);
  }
  int Rate(int position, int rating, long long at, bool json = false) {
    std::vector<std::string> args = {
        "archive",         "rate", index_, std::to_string(position), std::to_string(rating), "--at",
        std::to_string(at)};
    if (json) args.push_back("--json");
    return Run(args);
  }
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
  ASSERT_EQ(Rate(1, 3, kStart + 228), kExitOk) << err();
  EXPECT_EQ(out(), "1\tword1\treview\t0\t2.3065\t2.11121424\t" +
                       std::to_string(kStart + 228 + 2 * 86400) + "\n");
  EXPECT_EQ(std::filesystem::file_size(CArchiveStore::ReviewLogPath(index_)),
            2 * review::kReviewRecordSize);
}

TEST_F(CliReviewTest, DueWordsComeFirstOldestDueFirstThenNewWords) {
  EXPECT_EQ(Due(kStart),
            "1\tword1\tnew\t0\n2\tword2\tnew\t0\n3\tword3\tnew\t0\n4\tword4\tnew\t0\n");
  ASSERT_EQ(Rate(3, 3, kStart), kExitOk) << err();  // due in 10 minutes
  ASSERT_EQ(Rate(2, 1, kStart), kExitOk) << err();  // due in 1 minute
  EXPECT_EQ(Due(kStart + 30), "1\tword1\tnew\t0\n4\tword4\tnew\t0\n");
  EXPECT_EQ(Due(kStart + 3600), "2\tword2\tlearning\t" + std::to_string(kStart + 60) +
                                    "\n3\tword3\tlearning\t" + std::to_string(kStart + 600) +
                                    "\n1\tword1\tnew\t0\n4\tword4\tnew\t0\n");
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
      {"--at without a time", {"archive", "due", index_, "--at"}, kExitUsage, "usage:"},
      {"--at not a number",
       {"archive", "rate", index_, "1", "3", "--at", "noon"},
       kExitUsage,
       "usage:"},
      {"unknown option", {"archive", "due", index_, "--soon"}, kExitUsage, "usage:"},
      {"a word too many", {"archive", "due", index_, "1"}, kExitUsage, "usage:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run(c.args), c.status);
    EXPECT_EQ(err().substr(0, c.message.size()), c.message);
    EXPECT_EQ(out(), "");
  }
  EXPECT_FALSE(std::filesystem::exists(CArchiveStore::ReviewLogPath(index_)));
}

}  // namespace
}  // namespace vocabrix::cli
