// The tests' dictionaries: written in the program's schema by DictWriter (the one place of the
// schema), from a list of words and recordings, plus any SQL that shapes an unusual database.
//
// WriteDictionary returns an AssertionResult that says which step failed; use it inside
// ASSERT_TRUE. DictionaryTest is the fixture for tests that query a dictionary: a temporary
// program directory, the dictionary file in it, and a connection that is closed after the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "DictWriter.h"
#include "TestSupport.h"
#include "app/Database.h"

namespace vocabrix::test {

// One voclib row: where a word's recording lies in the voice file.
struct VoiceRow {
  int d_id;
  std::int64_t voice_idx;
  std::int64_t voice_len;
};

struct DictionaryContents {
  std::vector<DictWord> words;
  std::vector<VoiceRow> voices;
  std::string extra_sql;  // run after the rows, before the indexes
};

::testing::AssertionResult WriteDictionary(const std::string& path,
                                           const DictionaryContents& contents);
::testing::AssertionResult WriteDictionary(const std::string& path,
                                           const std::vector<DictWord>& words);

class DictionaryTest : public ::testing::Test {
 protected:
  void TearDown() override { CloseDictionary(db_); }
  // Writes the dictionary at path_ and opens db_ on it.
  ::testing::AssertionResult Write(const DictionaryContents& contents);
  ::testing::AssertionResult Write(const std::vector<DictWord>& words);
  std::string ProgramDirText() const { return dir_.path() + "/"; }

  TempDir dir_{"program"};
  std::string path_ = dir_.File("Vocabrix.dll");
  DictConnection db_;
};

}  // namespace vocabrix::test
