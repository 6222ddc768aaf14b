/*
 * Tests ReadWords and WriteVoiceLibrary against a three-word dictionary that is rewritten for each
 * test in its own temporary directory. WriteVoiceLibrary is expected to write voclib.dat as the
 * header followed by each non-empty recording in word order. It also sets each word's d_voice flag
 * and keeps one voclib row per voiced word, giving that recording's offset and length. Tables
 * flattens both tables into one string so that a whole run can be checked in a single comparison.
 */
#include "VoiceLibrary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DictionaryFixture.h"

namespace vocabrix::mkvoice {
namespace {

class VoiceLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::WriteDictionary(
        dict_,
        {{1, "abandon", "", 0, "", 1}, {2, "ability", "", 0, "", 1}, {3, "able", "", 0, "", 1}}));
  }

  // "d_id:d_voice" for every word, then "d_id@offset+length" for every voclib row.
  std::string Tables() {
    // Both queries sort by d_id so the string is deterministic; each row is followed by one space,
    // including the last.
    std::string out;
    for (const char* sql : {"SELECT d_id || ':' || d_voice FROM dict ORDER BY d_id",
                            "SELECT d_id || '@' || voice_idx || '+' || voice_len FROM voclib"
                            " ORDER BY d_id"}) {
      for (const std::string& row : test::QueryRows(dict_, sql)) out += row + ' ';
    }
    return out;
  }

  // Declared before dict_ and voclib_ because their initialisers call dir_.File, and members are
  // built in declaration order.
  test::TempDir dir_{"mkvoice"};
  std::string dict_ = dir_.File("Vocabrix.dll");
  std::string voclib_ = dir_.File("voclib.dat");
};

TEST_F(VoiceLibraryTest, ReadsTheWordsInIdOrder) {
  std::vector<VoiceWord> words;
  std::string error;
  ASSERT_TRUE(ReadWords(dict_, words, error)) << error;
  ASSERT_EQ(words.size(), 3u);
  EXPECT_EQ(words[0].d_id, 1);
  EXPECT_EQ(words[2].word, "able");
  // A dictionary file that does not exist makes ReadWords return false.
  EXPECT_FALSE(ReadWords(dir_.File("missing.dll"), words, error));
}

TEST_F(VoiceLibraryTest, RecordingsFollowTheHeaderAndAreRecordedInTheDictionary) {
  test::WriteFileBytes(dir_.File("1.mp3"), "AAAA");
  test::WriteFileBytes(dir_.File("3.mp3"), "CCCCCC");
  test::WriteFileBytes(dir_.File("2.mp3"), "");  // an empty recording counts as none
  const std::vector<VoiceWord> words = {{1, "abandon"}, {2, "ability"}, {3, "able"}};
  const std::vector<std::string> recordings = {dir_.File("1.mp3"), dir_.File("2.mp3"),
                                               dir_.File("3.mp3")};
  LibraryReport report;
  std::string error;
  ASSERT_TRUE(WriteVoiceLibrary(dict_, voclib_, words, recordings, report, error)) << error;

  // Built with sizeof rather than up to the first NUL, so every byte of the header is kept. The
  // first offset of 16 below shows the header is 16 bytes.
  const std::string header(kVoiceFileHeader, sizeof kVoiceFileHeader);
  EXPECT_EQ(test::ReadFileBytes(voclib_), header + "AAAACCCCCC");
  // Word 1 sits at 16 with length 4, and word 3 follows at 16+4=20 with length 6. Word 2's empty
  // file gives d_voice 0 and no voclib row, and the total of 16+4+6=26 bytes counts the header.
  EXPECT_EQ(Tables(), "1:1 2:0 3:1 1@16+4 3@20+6 ");
  EXPECT_EQ(report.words, 3);
  EXPECT_EQ(report.voiced, 2);
  EXPECT_EQ(report.bytes, 26);
  EXPECT_FALSE(test::FileExists(voclib_ + ".part"));

  // A second run replaces what the first recorded.
  test::WriteFileBytes(dir_.File("2.mp3"), "BB");
  // A deleted recording file counts as no recording, like the empty one.
  std::remove(dir_.File("3.mp3").c_str());
  ASSERT_TRUE(WriteVoiceLibrary(dict_, voclib_, words, recordings, report, error)) << error;
  EXPECT_EQ(test::ReadFileBytes(voclib_), header + "AAAABB");
  // The file is rewritten, not appended to. Word 2 now sits at 20 with length 2, and word 3's flag
  // and row are gone.
  EXPECT_EQ(Tables(), "1:1 2:1 3:0 1@16+4 2@20+2 ");
}

TEST_F(VoiceLibraryTest, AnUnwritableVoiceFileIsReportedAndTheDictionaryKeptAsItWas) {
  test::WriteFileBytes(dir_.File("1.mp3"), "AAAA");
  const std::vector<VoiceWord> words = {{1, "abandon"}};
  LibraryReport report;
  std::string error;
  // This first run records word 1, which is the state the failed run below must leave untouched.
  ASSERT_TRUE(WriteVoiceLibrary(dict_, voclib_, words, {dir_.File("1.mp3")}, report, error));
  EXPECT_FALSE(WriteVoiceLibrary(dict_, dir_.File("no/such/dir/voclib.dat"), words,
                                 {dir_.File("1.mp3")}, report, error));
  EXPECT_NE(error.find("voclib.dat"), std::string::npos) << error;
  // The dictionary still shows the first run's result, so a voice file that cannot be written
  // changes neither table.
  EXPECT_EQ(Tables(), "1:1 2:0 3:0 1@16+4 ");
}

}  // namespace
}  // namespace vocabrix::mkvoice
