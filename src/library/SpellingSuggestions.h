// Spelling suggestions: the headwords within a small edit distance of a text that finds
// nothing ("recieve" -> receive), best first.
//
// The distance is the restricted Damerau-Levenshtein distance (optimal string alignment: an
// insertion, a deletion, a substitution or a swap of two neighbouring letters costs 1), over
// bytes with ASCII letters folded. How far a suggestion may be depends on the text's length:
// MaxSuggestionDistance. Suggestions are ordered by distance, then by the word's frequency rank
// in ECDICT (frq, else bnc; a word with neither comes last), then by table order.
//
// SpellingIndex holds every headword in lower case with its rank, grouped by length. Suggest
// computes the distance only for words whose length is close enough and whose letters differ
// from the text's in few enough kinds, with the bit-parallel algorithm of Hyyrö (2003, "A
// bit-vector algorithm for computing Levenshtein and Damerau edit distances"): one pass of a
// few machine-word operations per letter, stopped as soon as the word can no longer come
// within reach. The 22,691 words of the real dictionary take about 0.1 ms.
//
// A dictionary without the word_frequency table (written by mkdict) offers no suggestions:
// Build fails. User-interface thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/Database.h"

namespace vocabrix {

inline constexpr std::size_t kMaxSuggestions = 10;

// The largest distance a suggestion for a text of `length` bytes may have: 0 up to two bytes
// (only a difference of case), 1 for three and four, 2 from five on.
int MaxSuggestionDistance(std::size_t length);

// The distance of `a` and `b` as defined above, when `a` has at most 64 bytes; -1 otherwise.
int SpellingDistance(std::string_view a, std::string_view b);

struct Suggestion {
  int d_id = 0;
  int distance = 0;
};

class SpellingIndex {
 public:
  // Reads every headword and its frequency; false (and an empty index) when the dictionary has
  // no frequency table or cannot be read.
  bool Build(const DictConnection& db);
  bool built() const { return built_; }

  // At most ten words for `text` in `category` (0: every word), best first; none for a text
  // longer than 64 bytes or an id that is no category.
  std::vector<Suggestion> Suggest(std::string_view text, int category) const;

  std::size_t MemoryBytes() const;

 private:
  struct Word {
    std::uint32_t text;  // offset of the lower-case word in words_
    std::uint32_t size;
    int d_id;
    int rank;                // frq, else bnc, else INT_MAX
    int d_class;             // the category bits (CategoryBitsSql)
    std::uint32_t position;  // in the table's order
    std::uint64_t letters;   // LetterSet of the word
  };
  bool built_ = false;
  std::string words_;
  std::vector<Word> by_length_;  // ordered by size, then position
};

}  // namespace vocabrix
