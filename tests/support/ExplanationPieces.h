// Random pieces of a dictionary's explanations, for checking the explanation search against
// its SQL (the tests, and search_check and search_bench in bench/).
//
// A piece is one to `most` whole characters of an explanation that is not NULL, starting at a
// character whose first byte is 0x81 or above: a text the search reads as a piece of an
// explanation. The same seed gives the same pieces. Needs a dictionary with at least one such
// character.
#pragma once

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/Database.h"

namespace vocabrix::test {

class ExplanationPieces {
 public:
  ExplanationPieces(const DictConnection& db, unsigned seed);

  std::string Piece(int most);
  // The characters of `text` in reverse order: mostly in no explanation.
  static std::string Reversed(std::string_view text);
  std::mt19937& random() { return random_; }

 private:
  std::vector<std::string> comments_;
  std::mt19937 random_;
};

}  // namespace vocabrix::test
