// An in-memory index of every explanation, which answers the explanation search (a text that
// starts with a byte of 0x81 or above) without the LIKE scan over the whole table.
//
// It holds each word's list fields and its whole explanation, and for every GBK character and
// every pair of neighbouring characters the words whose explanation holds it (ASCII letters
// folded, as LIKE folds them). A search takes the LIKE pattern the SQL would take, intersects
// the lists of the characters its literal pieces require, and then runs the very LIKE the
// connection has (GbkLikeMatch) over those candidates only, in table order, up to the limit:
// so it returns FetchSearch's rows exactly, in the same order, wildcards ('%', '_') included.
//
// Build reads the dictionary once (about 5 MB in memory for the real one) and assumes it does
// not change afterwards, as the program's dictionary does not. An index is used on one thread
// at a time: it may be built on a worker, with a connection of the worker's own, and then moved
// to the thread that searches it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/Database.h"
#include "library/WordQueries.h"

namespace vocabrix {

class ExplanationIndex {
 public:
  // Reads every word; false (and an empty index) when the dictionary cannot be read.
  bool Build(const DictConnection& db);
  bool built() const { return built_; }

  // FetchSearch's rows for `text` in `category`; false for an id that is no category, as
  // FetchSearch. Only for texts FetchSearch reads as explanation searches.
  bool Search(std::string_view text, int category, std::vector<WordRow>& rows) const;

  // Bytes the index holds.
  std::size_t MemoryBytes() const;

 private:
  struct Word {
    int d_id;
    int d_voice;
    int d_class;             // the category bits (CategoryBitsSql), as the SQL condition tests them
    std::uint32_t fields;    // offset of d_word, then d_symbol, in fields_
    std::uint8_t word_size;  // at most 31 bytes each: what a list's row keeps
    std::uint8_t symbol_size;
    bool has_comment;            // false for NULL, which LIKE never matches
    std::uint32_t comment;       // offset of the whole explanation in comments_
    std::uint32_t comment_size;  // bytes LIKE sees (past a NUL, which a list's row stops at)
  };
  // Posting lists: the words (by position) that hold a key, ascending.
  struct Postings {
    std::vector<std::uint32_t> keys;     // sorted
    std::vector<std::uint32_t> offsets;  // keys.size() + 1 offsets into rows
    std::vector<std::uint32_t> rows;
    std::span<const std::uint32_t> Find(std::uint32_t key) const;
    std::size_t MemoryBytes() const;
  };
  static Postings MakePostings(std::vector<std::uint64_t>& pairs);
  std::string_view Comment(const Word& word) const;
  void AppendRow(const Word& word, std::vector<WordRow>& rows) const;

  bool built_ = false;
  std::vector<Word> words_;  // in the table's order
  std::string fields_;
  std::string comments_;
  Postings characters_;
  Postings pairs_;
};

}  // namespace vocabrix
