// Writes dictionary databases in the program's schema: the data tools, the sample dictionary and
// the tests' fixtures all make theirs here, so the schema stands in one place.
//
// Texts are stored as the bytes given (GBK for the program). Rows are written inside one
// transaction that Finish() commits after building the indexes (those missing). Errors arrive as
// false from the call that failed; error() tells why.
#pragma once

#include <cstdint>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace vocabrix {

struct DictWord {
  int d_id = 0;
  std::string d_word;
  std::string d_symbol;
  int d_voice = 0;
  std::string d_comment;  // line breaks as the two characters backslash and n
  int d_class = 1;
};

class DictWriter {
 public:
  DictWriter() = default;
  ~DictWriter();
  DictWriter(const DictWriter&) = delete;
  DictWriter& operator=(const DictWriter&) = delete;

  // Creates a new database at `path` (an existing file is replaced) with the tables dict,
  // voclib and system, and one settings row of zeros with an empty minifile.
  bool Create(const std::string& path);
  // Opens an existing dictionary to change it (the voice library tool fills voclib this way).
  bool Open(const std::string& path);
  bool AddWord(const DictWord& word);
  bool AddVoice(int d_id, std::int64_t voice_idx, std::int64_t voice_len);
  // Empties voclib and clears every word's d_voice.
  bool ClearVoices();
  // Adds the voclib row of a word's recording and sets the word's d_voice to 1.
  bool SetVoice(int d_id, std::int64_t voice_idx, std::int64_t voice_len);
  // The search's own tables, beside the program's: word_forms (an inflected form, the d_id of
  // its base word and the kind of form: p past tense, d past participle, i -ing form, 3 third
  // person singular, s plural, r comparative, t superlative, f a form of a kind the source does
  // not give; a reader skips a kind it does not know) and word_frequency (a word's
  // frequency ranks in ECDICT: frq, the contemporary corpus, and bnc, the British National
  // Corpus; 0 unknown). A dictionary without them offers the search no additions. Finish()
  // indexes the forms.
  bool CreateSearchTables();
  bool AddForm(const std::string& form, int d_id, char kind);
  bool SetFrequency(int d_id, int frq, int bnc);
  // Runs any statement (tests use it to shape unusual databases).
  bool Execute(const std::string& sql);
  // Builds the indexes, commits and closes.
  bool Finish();

  const std::string& error() const { return error_; }

 private:
  bool Fail();
  bool Prepare();
  void FinalizeStatements();
  sqlite3* db_ = nullptr;
  sqlite3_stmt* add_word_ = nullptr;
  sqlite3_stmt* add_voice_ = nullptr;
  sqlite3_stmt* mark_voiced_ = nullptr;
  sqlite3_stmt* add_form_ = nullptr;
  sqlite3_stmt* set_frequency_ = nullptr;
  std::string error_;
};

}  // namespace vocabrix
