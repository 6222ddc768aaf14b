// vocabrix-cli on a fixture dictionary: one test per command, run in-process, and the built
// executable once for the edge (arguments, exit status, UTF-8 output).
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "CliCommand.h"
#include "DictWriter.h"
#include "TestSupport.h"
#include "platform/Gbk.h"

namespace vocabrix::cli {
namespace {

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DictWriter writer;
    ASSERT_TRUE(writer.Create(dir_.File("Vocabrix.dll"))) << writer.error();
    const DictWord words[] = {
        {1, "abandon", "XPbCndXn", 1, "vt.\\n放弃, 抛弃\\nn.\\n放任", 1 | 4},
        {2, "ability", "XPbIlXtI", 0, "n.\\n能力, 才能", 1 | 2},
        {3, "don't", "dXUnt", 2, "abbr.\\n不要\t(缩写)", 1 | 4},
    };
    for (const DictWord& word : words) ASSERT_TRUE(writer.AddWord(word)) << writer.error();
    for (int id = 10; id < 22; ++id) {
      ASSERT_TRUE(writer.AddWord({id, "zz" + std::to_string(id), "", 0, "n.\\n词", 1 | 8}));
    }
    ASSERT_TRUE(writer.Finish()) << writer.error();
  }

  // Runs the command line; returns the exit status with stdout and stderr kept.
  int Run(std::vector<std::string> args) {
    std::vector<std::string> full = {"--dir", dir_.path()};
    full.insert(full.end(), args.begin(), args.end());
    out_.str({});
    err_.str({});
    return RunCli(full, "/nonexistent/", out_, err_);
  }
  std::string out() const { return out_.str(); }
  std::string err() const { return err_.str(); }

  test::TempDir dir_;
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(CliTest, Count) {
  EXPECT_EQ(Run({"count", "2"}), kExitOk);
  EXPECT_EQ(out(), "2\t2\n");
  EXPECT_EQ(Run({"--json", "count", "0"}), kExitOk);
  EXPECT_EQ(out(), "{\"category\":0,\"count\":15}\n");
  EXPECT_EQ(Run({"count", "11"}), kExitUsage);
  EXPECT_NE(err().find("usage: vocabrix-cli"), std::string::npos);
}

TEST_F(CliTest, Page) {
  ASSERT_EQ(Run({"--json", "page", "2", "1"}), kExitOk);
  EXPECT_EQ(out(),
            GbkToUtf8("[{\"d_id\":1,\"d_word\":\"abandon\",\"d_symbol\":\"XPbCndXn\",\"d_voice\":1,"
                      "\"d_comment\":\"vt.\\\\n放弃, 抛弃\\\\nn.\\\\n放任\"},"
                      "{\"d_id\":3,\"d_word\":\"don't\",\"d_symbol\":\"dXUnt\",\"d_voice\":2,"
                      "\"d_comment\":\"abbr.\\\\n不要\\t(缩写)\"}]\n"));
  // Page 2 of category 3 holds the last two of its twelve words, one tab-separated line each.
  ASSERT_EQ(Run({"page", "3", "2"}), kExitOk);
  EXPECT_EQ(out(), GbkToUtf8("20\tzz20\t\t0\tn.\\n词\n21\tzz21\t\t0\tn.\\n词\n"));
  EXPECT_EQ(Run({"page", "3", "0"}), kExitUsage);
}

TEST_F(CliTest, Search) {
  ASSERT_EQ(Run({"search", "don'"}), kExitOk);
  EXPECT_EQ(out(),
            GbkToUtf8("3\tdon't\tdXUnt\t2\tabbr.\\n不要\\t(缩写)\n"));  // a tab stays on its line
  ASSERT_EQ(Run({"--json", "search", GbkToUtf8("放"), "2"}), kExitOk);
  EXPECT_NE(out().find("\"d_word\":\"abandon\""), std::string::npos);
  ASSERT_EQ(Run({"search", GbkToUtf8("能力"), "2"}), kExitOk);
  EXPECT_EQ(out(), "");
}

TEST_F(CliTest, Details) {
  ASSERT_EQ(Run({"--json", "details", "2"}), kExitOk);
  EXPECT_EQ(out(),
            GbkToUtf8("{\"d_word\":\"ability\",\"d_symbol\":\"XPbIlXtI\",\"d_voice\":0,"
                      "\"d_comment\":\"n.\\\\n能力, 才能\","
                      "\"explanation\":\"<font color=red><i>n.   </i></font>能力, 才能\"}\n"));
  EXPECT_EQ(Run({"details", "99"}), kExitFailure);
  EXPECT_EQ(err(), "vocabrix-cli: no word with id 99\n");
}

TEST_F(CliTest, FailuresAndUsage) {
  std::ostringstream out;
  std::ostringstream err;
  std::vector<std::string> args = {"count", "1"};
  EXPECT_EQ(RunCli(args, dir_.File("missing/"), out, err), kExitFailure);
  EXPECT_NE(err.str().find("cannot open the dictionary"), std::string::npos);
  EXPECT_EQ(Run({"frobnicate"}), kExitUsage);
  EXPECT_EQ(Run({"--bogus", "count", "1"}), kExitUsage);
  EXPECT_EQ(Run({"details"}), kExitUsage);
  EXPECT_EQ(Run({"details", "1", "2"}), kExitUsage);
  EXPECT_EQ(Run({"details", "1x"}), kExitUsage);
}

TEST_F(CliTest, BuiltExecutableSpeaksUtf8AndReportsStatus) {
  std::string command = std::string(VOCABRIX_CLI_PATH) + " --dir '" + dir_.path() + "' search '" +
                        GbkToUtf8("放弃") + "' 2>&1; echo \"status $?\"";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[256];
  while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  pclose(pipe);
  EXPECT_EQ(output,
            "1\tabandon\tXPbCndXn\t1\tvt.\\n\xE6\x94\xBE\xE5\xBC\x83, "  // 放弃 in UTF-8
            "\xE6\x8A\x9B\xE5\xBC\x83\\nn.\\n\xE6\x94\xBE\xE4\xBB\xBB\nstatus 0\n");
}

}  // namespace
}  // namespace vocabrix::cli
