/*
 * Builds test dictionary files through DictWriter in a fixed order (create, words, voice rows,
 * optional SQL, finish), stopping at the first failing step; the fixture's Write then opens its
 * connection on the written file.
 */
#include "DictionaryFixture.h"

namespace vocabrix::test {

::testing::AssertionResult WriteDictionary(const std::string& path,
                                           const DictionaryContents& contents) {
  DictWriter writer;
  // Captures the writer by reference, so error() reads the message left by the step that just
  // failed, e.g. "add word: " followed by that text.
  auto failed = [&writer](const char* step) {
    return ::testing::AssertionFailure() << step << ": " << writer.error();
  };
  if (!writer.Create(path)) return failed("create");
  for (const DictWord& word : contents.words) {
    if (!writer.AddWord(word)) return failed("add word");
  }
  for (const VoiceRow& voice : contents.voices) {
    if (!writer.AddVoice(voice.d_id, voice.voice_idx, voice.voice_len)) return failed("add voice");
  }
  // An empty extra_sql skips Execute, so the "sql" step cannot fail then.
  if (!contents.extra_sql.empty() && !writer.Execute(contents.extra_sql)) return failed("sql");
  if (!writer.Finish()) return failed("finish");
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult WriteDictionary(const std::string& path,
                                           const std::vector<DictWord>& words) {
  return WriteDictionary(path, DictionaryContents{words, {}, {}});
}

::testing::AssertionResult DictionaryTest::Write(const std::vector<DictWord>& words) {
  return Write(DictionaryContents{words, {}, {}});
}

::testing::AssertionResult DictionaryTest::Write(const DictionaryContents& contents) {
  ::testing::AssertionResult written = WriteDictionary(path_, contents);
  // On a write failure db_ is left unopened and the step's message is passed on unchanged.
  if (!written) return written;
  if (!OpenDictionary(db_, path_)) return ::testing::AssertionFailure() << "cannot open";
  return ::testing::AssertionSuccess();
}

}  // namespace vocabrix::test
