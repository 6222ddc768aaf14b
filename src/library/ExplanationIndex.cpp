#include "library/ExplanationIndex.h"

#include <algorithm>

#include "app/GbkLike.h"
#include "platform/text/AsciiCase.h"
#include "platform/text/Gbk.h"

namespace vocabrix {
namespace {

// A character as LIKE compares it: a single byte with ASCII letters folded (0 to 255), a
// double-byte character as both bytes (0x8100 and above), so the two never meet.
std::uint32_t CharKey(std::string_view text, std::size_t pos, std::size_t length) {
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  if (length == 2) return (std::uint32_t{byte(pos)} << 8) | byte(pos + 1);
  return static_cast<unsigned char>(FoldAscii(text[pos]));
}

std::uint32_t PairKey(std::uint32_t first, std::uint32_t second) {
  return (first << 16) | second;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return c - 'a' + 10;
}

// Sorts (key << 32 | position) pairs by key, keeping the positions' order within a key: stable
// counting passes over the key's digits of 11 bits (few enough buckets to stay in the cache),
// as many as the largest key needs.
void SortByKey(std::vector<std::uint64_t>& pairs) {
  constexpr int kDigit = 11;
  std::uint64_t largest = 0;
  for (std::uint64_t pair : pairs) largest = std::max(largest, pair >> 32);
  std::vector<std::uint64_t> scratch(pairs.size());
  for (int shift = 32; shift < 64 && (largest >> (shift - 32)) != 0; shift += kDigit) {
    std::vector<std::uint32_t> start((1u << kDigit) + 1, 0);
    const auto digit = [shift](std::uint64_t pair) {
      return static_cast<std::size_t>((pair >> shift) & ((1u << kDigit) - 1));
    };
    for (std::uint64_t pair : pairs) ++start[digit(pair) + 1];
    for (std::size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
    for (std::uint64_t pair : pairs) scratch[start[digit(pair)]++] = pair;
    pairs.swap(scratch);
  }
}

}  // namespace

std::span<const std::uint32_t> ExplanationIndex::Postings::Find(std::uint32_t key) const {
  auto at = std::lower_bound(keys.begin(), keys.end(), key);
  if (at == keys.end() || *at != key) return {};
  const std::size_t i = static_cast<std::size_t>(at - keys.begin());
  return std::span<const std::uint32_t>(rows).subspan(offsets[i], offsets[i + 1] - offsets[i]);
}

std::size_t ExplanationIndex::Postings::MemoryBytes() const {
  return (keys.capacity() + offsets.capacity() + rows.capacity()) * sizeof(std::uint32_t);
}

ExplanationIndex::Postings ExplanationIndex::MakePostings(std::vector<std::uint64_t>& pairs) {
  SortByKey(pairs);
  // A key a word holds twice stands twice in a row now: it is listed once.
  pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
  Postings postings;
  postings.rows.reserve(pairs.size());
  for (std::uint64_t pair : pairs) {
    const auto key = static_cast<std::uint32_t>(pair >> 32);
    if (postings.keys.empty() || postings.keys.back() != key) {
      postings.keys.push_back(key);
      postings.offsets.push_back(static_cast<std::uint32_t>(postings.rows.size()));
    }
    postings.rows.push_back(static_cast<std::uint32_t>(pair));
  }
  postings.offsets.push_back(static_cast<std::uint32_t>(postings.rows.size()));
  postings.keys.shrink_to_fit();
  postings.offsets.shrink_to_fit();
  std::vector<std::uint64_t>().swap(pairs);
  return postings;
}

bool ExplanationIndex::Build(const DictConnection& db) {
  *this = ExplanationIndex();
  // The columns of a list's row (as ReadWordRow reads them), the category bits, and an
  // explanation that holds a NUL (which the table's text cells stop at, and LIKE does not) once
  // more in hexadecimal. In the table's own order, as the search's scan visits it.
  QueryTable table;
  if (!table.Run(db,
                 "SELECT d_id, d_word, d_symbol, d_voice, d_comment, " + CategoryBitsSql() +
                     ", CASE WHEN instr(CAST(d_comment AS BLOB), x'00') > 0 THEN hex(d_comment) END"
                     " FROM dict")) {
    return false;
  }
  words_.reserve(static_cast<std::size_t>(table.rows()));
  std::vector<std::uint64_t> characters;
  std::vector<std::uint64_t> pairs;
  std::vector<std::uint32_t> keys;
  // Room for 48 characters a word (the real explanations hold 37 bytes a word on average).
  characters.reserve(static_cast<std::size_t>(table.rows()) * 48);
  pairs.reserve(static_cast<std::size_t>(table.rows()) * 48);
  for (int r = 0; r < table.rows(); ++r) {
    const WordRow row = ReadWordRow(table, r, FieldCut::kAtSize);
    Word word{};
    word.d_id = row.d_id;
    word.d_voice = row.d_voice;
    word.d_class = table.IntCell(r, 5);
    const std::string_view headword = FieldText(row.d_word);
    const std::string_view symbol = FieldText(row.d_symbol);
    word.fields = static_cast<std::uint32_t>(fields_.size());
    word.word_size = static_cast<std::uint8_t>(headword.size());
    word.symbol_size = static_cast<std::uint8_t>(symbol.size());
    fields_ += headword;
    fields_ += symbol;
    word.comment = static_cast<std::uint32_t>(comments_.size());
    if (const char* hex = table.Cell(r, 6)) {
      for (std::size_t i = 0; hex[i] != '\0' && hex[i + 1] != '\0'; i += 2) {
        comments_ += static_cast<char>(HexValue(hex[i]) * 16 + HexValue(hex[i + 1]));
      }
    } else if (const char* comment = table.Cell(r, 4)) {
      comments_ += comment;
    }
    word.has_comment = table.Cell(r, 4) != nullptr;
    word.comment_size = static_cast<std::uint32_t>(comments_.size()) - word.comment;
    words_.push_back(word);

    // The word's characters and pairs of neighbours, as LIKE steps the text.
    const std::uint64_t position = words_.size() - 1;
    const std::string_view text = Comment(word);
    keys.clear();
    for (std::size_t pos = 0; pos < text.size();) {
      std::size_t length = CharLengthAt(text, pos);
      keys.push_back(CharKey(text, pos, length));
      pos += length;
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
      characters.push_back(std::uint64_t{keys[i]} << 32 | position);
      if (i + 1 < keys.size()) {
        pairs.push_back(std::uint64_t{PairKey(keys[i], keys[i + 1])} << 32 | position);
      }
    }
  }
  characters_ = MakePostings(characters);
  pairs_ = MakePostings(pairs);
  fields_.shrink_to_fit();
  comments_.shrink_to_fit();
  built_ = true;
  return true;
}

std::string_view ExplanationIndex::Comment(const Word& word) const {
  return std::string_view(comments_).substr(word.comment, word.comment_size);
}

void ExplanationIndex::AppendRow(const Word& word, std::vector<WordRow>& rows) const {
  WordRow& row = rows.emplace_back();
  const std::string_view fields(fields_);
  row.d_id = word.d_id;
  CopyToField(row.d_word, fields.substr(word.fields, word.word_size));
  CopyToField(row.d_symbol, fields.substr(word.fields + word.word_size, word.symbol_size));
  row.d_voice = word.d_voice;
  // A list's row holds the text cell, which ends at a NUL.
  const std::string_view comment = Comment(word);
  CopyToField(row.d_comment, comment.substr(0, comment.find('\0')));
}

bool ExplanationIndex::Search(std::string_view text, int category,
                              std::vector<WordRow>& rows) const {
  rows.clear();
  if (!IsCategory(category)) return false;
  const std::string pattern = ExplanationPattern(text);

  // Every run of literal characters between wildcards must stand in a matching explanation as
  // it is: a lone character through its own list, a longer run through each neighbour pair.
  std::vector<std::span<const std::uint32_t>> lists;
  std::vector<std::uint32_t> run;
  const auto end_run = [&] {
    if (run.size() == 1) lists.push_back(characters_.Find(run[0]));
    for (std::size_t i = 0; i + 1 < run.size(); ++i) {
      lists.push_back(pairs_.Find(PairKey(run[i], run[i + 1])));
    }
    run.clear();
  };
  for (std::size_t pos = 0; pos < pattern.size();) {
    std::size_t length = CharLengthAt(pattern, pos);
    if (length == 1 && (pattern[pos] == '%' || pattern[pos] == '_')) {
      end_run();
    } else {
      run.push_back(CharKey(pattern, pos, length));
    }
    pos += length;
  }
  end_run();

  // Walk the shortest list (or every word when nothing is required) and keep the positions
  // that the other lists hold too; LIKE itself decides on each of them, in table order.
  std::sort(lists.begin(), lists.end(),
            [](const auto& a, const auto& b) { return a.size() < b.size(); });
  if (!lists.empty() && lists.front().empty()) return true;
  std::vector<std::size_t> cursors(lists.size(), 0);
  const std::size_t candidates = lists.empty() ? words_.size() : lists.front().size();
  for (std::size_t c = 0; c < candidates && rows.size() < static_cast<std::size_t>(kSearchLimit);
       ++c) {
    const std::uint32_t position = lists.empty() ? static_cast<std::uint32_t>(c) : lists[0][c];
    bool everywhere = true;
    for (std::size_t l = 1; l < lists.size() && everywhere; ++l) {
      const std::span<const std::uint32_t>& list = lists[l];
      cursors[l] = static_cast<std::size_t>(
          std::lower_bound(list.begin() + static_cast<std::ptrdiff_t>(cursors[l]), list.end(),
                           position) -
          list.begin());
      everywhere = cursors[l] < list.size() && list[cursors[l]] == position;
    }
    if (!everywhere) continue;
    const Word& word = words_[position];
    if (category != 0 && !HasCategory(word.d_class, category)) continue;
    if (!word.has_comment || !GbkLikeMatch(pattern, Comment(word))) continue;
    AppendRow(word, rows);
  }
  return true;
}

std::size_t ExplanationIndex::MemoryBytes() const {
  return sizeof(*this) + words_.capacity() * sizeof(Word) + fields_.capacity() +
         comments_.capacity() + characters_.MemoryBytes() + pairs_.MemoryBytes();
}

}  // namespace vocabrix
