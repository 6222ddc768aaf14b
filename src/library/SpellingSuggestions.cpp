#include "library/SpellingSuggestions.h"

#include <algorithm>
#include <array>
#include <climits>

#include "platform/text/AsciiCase.h"

namespace vocabrix {
namespace {

// The pattern's letters as bit masks: bit i of mask[c] is set when letter i is c.
class PatternMasks {
 public:
  explicit PatternMasks(std::string_view pattern) : size_(pattern.size()) {
    for (std::size_t i = 0; i < pattern.size(); ++i) {
      masks_[static_cast<unsigned char>(FoldAscii(pattern[i]))] |= std::uint64_t{1} << i;
    }
  }

  // The distance to `text`, or `limit` + 1 as soon as it must exceed `limit`. Hyyrö's
  // algorithm: VP/VN hold the vertical differences (+1/-1) of the current column of the
  // dynamic-programming table, D0 its diagonal zeros; the score is the table's last row. TR
  // adds the zero diagonals that a swap of the previous two letters gives.
  int Distance(std::string_view text, int limit) const {
    const std::size_t m = size_;
    if (m == 0) return static_cast<int>(text.size());
    const std::uint64_t last = std::uint64_t{1} << (m - 1);
    std::uint64_t vp = ~std::uint64_t{0};
    std::uint64_t vn = 0;
    std::uint64_t d0 = 0;
    std::uint64_t previous = 0;
    int score = static_cast<int>(m);
    for (std::size_t j = 0; j < text.size(); ++j) {
      const std::uint64_t pm = masks_[static_cast<unsigned char>(FoldAscii(text[j]))];
      const std::uint64_t tr = (((~d0) & pm) << 1) & previous;
      d0 = (((pm & vp) + vp) ^ vp) | pm | vn | tr;
      std::uint64_t hp = vn | ~(d0 | vp);
      std::uint64_t hn = d0 & vp;
      if (hp & last) ++score;
      if (hn & last) --score;
      hp = (hp << 1) | 1;
      hn <<= 1;
      vp = hn | ~(d0 | hp);
      vn = hp & d0;
      previous = pm;
      // Each letter left can lower the score by one at most.
      if (score - static_cast<int>(text.size() - j - 1) > limit) return limit + 1;
    }
    return score;
  }

 private:
  std::size_t size_;
  std::array<std::uint64_t, 256> masks_{};
};

constexpr std::size_t kMaxPattern = 64;

// The bytes of a text as a set of 64 buckets. Each byte of one text whose bucket the other lacks
// takes an edit of its own, so the larger of the two differences is a bound below the distance:
// most words are too far by it alone.
std::uint64_t LetterSet(std::string_view text) {
  std::uint64_t set = 0;
  for (char c : text) set |= std::uint64_t{1} << (static_cast<unsigned char>(FoldAscii(c)) & 63);
  return set;
}

// Whether `set` holds at most `count` members (without a popcount instruction to count them).
bool AtMost(std::uint64_t set, int count) {
  for (int i = 0; i < count && set != 0; ++i) set &= set - 1;
  return set == 0;
}

}  // namespace

int MaxSuggestionDistance(std::size_t length) {
  if (length <= 2) return 0;
  if (length <= 4) return 1;
  return 2;
}

int SpellingDistance(std::string_view a, std::string_view b) {
  if (a.size() > kMaxPattern) return -1;
  return PatternMasks(a).Distance(b, INT_MAX - 1);
}

bool SpellingIndex::Build(const DictConnection& db) {
  *this = SpellingIndex();
  QueryTable table;
  if (!table.Run(db,
                 "SELECT d.d_id, d.d_word, " + CategoryBitsSql("d.d_class") +
                     ", f.frq, f.bnc FROM dict d LEFT JOIN word_frequency f ON f.d_id = d.d_id")) {
    return false;
  }
  by_length_.reserve(static_cast<std::size_t>(table.rows()));
  for (int r = 0; r < table.rows(); ++r) {
    const char* cell = table.Cell(r, 1);
    std::string_view word = cell ? cell : "";
    Word entry{};
    entry.text = static_cast<std::uint32_t>(words_.size());
    entry.size = static_cast<std::uint32_t>(word.size());
    for (char c : word) words_ += FoldAscii(c);
    entry.d_id = table.IntCell(r, 0);
    entry.d_class = table.IntCell(r, 2);
    const int frq = table.IntCell(r, 3);
    const int bnc = table.IntCell(r, 4);
    entry.rank = frq > 0 ? frq : bnc > 0 ? bnc : INT_MAX;
    entry.position = static_cast<std::uint32_t>(r);
    entry.letters = LetterSet(word);
    by_length_.push_back(entry);
  }
  std::stable_sort(by_length_.begin(), by_length_.end(),
                   [](const Word& a, const Word& b) { return a.size < b.size; });
  words_.shrink_to_fit();
  built_ = true;
  return true;
}

std::vector<Suggestion> SpellingIndex::Suggest(std::string_view text, int category) const {
  std::vector<Suggestion> suggestions;
  if (text.empty() || text.size() > kMaxPattern || !IsCategory(category)) return suggestions;
  const int limit = MaxSuggestionDistance(text.size());
  const PatternMasks pattern(text);
  const std::uint64_t letters = LetterSet(text);
  const std::uint32_t shortest = static_cast<std::uint32_t>(
      text.size() > static_cast<std::size_t>(limit) ? text.size() - static_cast<std::size_t>(limit)
                                                    : 0);
  const std::uint32_t longest =
      static_cast<std::uint32_t>(text.size()) + static_cast<std::uint32_t>(limit);
  auto word = std::lower_bound(by_length_.begin(), by_length_.end(), shortest,
                               [](const Word& w, std::uint32_t size) { return w.size < size; });
  struct Found {
    int distance;
    const Word* word;
  };
  std::vector<Found> found;
  for (; word != by_length_.end() && word->size <= longest; ++word) {
    if (category != 0 && !HasCategory(word->d_class, category)) continue;
    if (!AtMost(letters & ~word->letters, limit) || !AtMost(word->letters & ~letters, limit)) {
      continue;
    }
    const int distance =
        pattern.Distance(std::string_view(words_).substr(word->text, word->size), limit);
    if (distance <= limit) found.push_back({distance, &*word});
  }
  const auto better = [](const Found& a, const Found& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    if (a.word->rank != b.word->rank) return a.word->rank < b.word->rank;
    return a.word->position < b.word->position;
  };
  const std::size_t kept = std::min(found.size(), kMaxSuggestions);
  std::partial_sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(kept), found.end(),
                    better);
  for (std::size_t i = 0; i < kept; ++i)
    suggestions.push_back({found[i].word->d_id, found[i].distance});
  return suggestions;
}

std::size_t SpellingIndex::MemoryBytes() const {
  return sizeof(*this) + words_.capacity() + by_length_.capacity() * sizeof(Word);
}

}  // namespace vocabrix
