/*
 * Reads every non-NULL d_comment of the dictionary once, then cuts random pieces from them with
 * its own seeded generator, so the same seed repeats the same pieces. Reversed turns a text round
 * one whole character at a time.
 */
#include "ExplanationPieces.h"

#include "platform/text/Gbk.h"

namespace vocabrix::test {

ExplanationPieces::ExplanationPieces(const DictConnection& db, unsigned seed) : random_(seed) {
  QueryTable table;
  table.Run(db, "SELECT d_comment FROM dict WHERE d_comment IS NOT NULL");
  for (int r = 0; r < table.rows(); ++r) comments_.emplace_back(table.Cell(r, 0));
}

std::string ExplanationPieces::Piece(int most) {
  for (;;) {
    // Draws again whenever the chosen explanation has no character whose first byte is 0x81 or
    // above.
    const std::string& comment = comments_[random_() % comments_.size()];
    std::vector<std::size_t> starts;
    for (std::size_t pos = 0; pos < comment.size(); pos += CharLengthAt(comment, pos)) {
      if (static_cast<unsigned char>(comment[pos]) >= 0x81) starts.push_back(pos);
    }
    if (starts.empty()) continue;
    const std::size_t begin = starts[random_() % starts.size()];
    std::size_t end = begin;
    // Takes 1 to `most` characters, e.g. 1 to 3 for a `most` of 3, and fewer if the explanation
    // ends first.
    for (int n = 1 + static_cast<int>(random_() % static_cast<unsigned>(most));
         n > 0 && end < comment.size(); --n) {
      end += CharLengthAt(comment, end);
    }
    return comment.substr(begin, end - begin);
  }
}

std::string ExplanationPieces::Reversed(std::string_view text) {
  std::string reversed;
  for (std::size_t pos = 0; pos < text.size(); pos += CharLengthAt(text, pos)) {
    // Each whole character goes to the front, so a character of several bytes keeps its bytes in
    // order.
    reversed.insert(0, text.substr(pos, CharLengthAt(text, pos)));
  }
  return reversed;
}

}  // namespace vocabrix::test
