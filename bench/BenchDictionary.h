// A generated dictionary of realistic size for the benchmarks, made with DictWriter.
//
// The words are unique made-up English words of 3 to 14 letters in alphabetical order, with
// a phonetic of about the same length, an explanation of one to three parts of speech with
// two to five GBK meanings each (20 to 150 bytes, backslash-n line breaks) and category bits
// (every word has bit value 1; about a third each of the other categories) and a frequency rank
// (the search's word_frequency table; no forms). The generator is
// seeded, so every run measures the same data. The files live in a temporary directory that
// is removed when the object goes.
#pragma once

#include <string>
#include <vector>

#include "app/Database.h"

namespace vocabrix::bench {

class BenchDictionary {
 public:
  explicit BenchDictionary(int words = 25000);
  ~BenchDictionary();
  BenchDictionary(const BenchDictionary&) = delete;
  BenchDictionary& operator=(const BenchDictionary&) = delete;

  const DictConnection& db() const { return db_; }
  // The program directory (ends with '/'), holding Vocabrix.dll and an empty study/.
  const std::string& program_dir() const { return dir_; }
  // Some words and some two-character pieces of explanations that occur in the data.
  const std::vector<std::string>& words() const { return words_; }
  const std::vector<std::string>& pieces() const { return pieces_; }

 private:
  std::string dir_;
  DictConnection db_;
  std::vector<std::string> words_;
  std::vector<std::string> pieces_;
};

// The one dictionary of a benchmark run, made on first use.
BenchDictionary& SharedDictionary();

// The dictionary the view benchmarks measure: the real one when $VOCABRIX_BENCH_PROGRAM_DIR
// names a program directory that holds one (opened once, for the run), else SharedDictionary()'s.
// `program_dir` receives that directory, ending with '/', or the empty text.
const DictConnection& RealOrSharedDictionary(std::string& program_dir);

}  // namespace vocabrix::bench
