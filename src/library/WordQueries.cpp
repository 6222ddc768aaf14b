/*
 * Builds and runs the word library's SQL. Each query appends a WHERE clause to kWordListSelect,
 * filtering by CategoryCondition when the category is not 0, and reads the result through
 * FetchRows. SearchLiteral and ExplanationPattern shape the user's text for those queries. The
 * PageState functions drive paging: SelectCategory sets page to -1, and the next ShowPage counts
 * the category, sets pages, then fetches the page. The First/Previous/Next/Last commands move page
 * only within 0 to pages - 1.
 */
#include "library/WordQueries.h"

#include <algorithm>

#include "platform/text/Format.h"
#include "platform/text/Gbk.h"

namespace vocabrix {
namespace {

// Clears the rows first, so a failed query leaves the caller with no rows rather than an earlier
// result.
bool FetchRows(const DictConnection& db, const std::string& sql, std::vector<WordRow>& rows) {
  rows.clear();
  QueryTable table;
  if (!table.Run(db, sql)) return false;
  rows.reserve(static_cast<std::size_t>(table.rows()));
  for (int r = 0; r < table.rows(); ++r) rows.push_back(ReadWordRow(table, r, FieldCut::kAtSize));
  return true;
}

}  // namespace

int CountWords(const DictConnection& db, int category) {
  return CountWordsChecked(db, category).value_or(0);
}

std::optional<int> CountWordsChecked(const DictConnection& db, int category) {
  if (!IsCategory(category)) return std::nullopt;
  return QueryIntChecked(db, "SELECT COUNT(d_id) FROM dict WHERE " + CategoryCondition(category));
}

bool FetchPage(const DictConnection& db, int category, int page, std::vector<WordRow>& rows) {
  rows.clear();
  if (!IsCategory(category)) return false;
  // In 64 bits: a page far past the end must give no rows, not wrap round to an early page.
  const long long offset = static_cast<long long>(page) * kPageSize;
  if (category == 0) {
    // SQLite's "LIMIT offset, count" form: page 3 gives LIMIT 30, 10.
    return FetchRows(db, FormatSql("%s LIMIT %lld, %d", kWordListSelect, offset, kPageSize), rows);
  }
  return FetchRows(db,
                   FormatSql("%s WHERE %s LIMIT %lld, %d", kWordListSelect,
                             CategoryCondition(category).c_str(), offset, kPageSize),
                   rows);
}

std::string SearchLiteral(std::string_view text) {
  std::string literal;
  std::size_t pos = 0;
  // Each character is quoted on its own, so a two-byte character or a quote is kept or dropped
  // whole. The loop stops at the first piece that would pass 63 bytes: 31 two-byte pieces make 62,
  // and a 32nd would make 64.
  while (pos < text.size()) {
    std::size_t step = CharLengthAt(text, pos);
    std::string piece = DoubleQuotes(text.substr(pos, step));
    if (literal.size() + piece.size() > kSearchTextBuffer - 1) break;
    literal += piece;
    pos += step;
  }
  return literal;
}

std::string ExplanationPattern(std::string_view text) {
  const std::string literal = SearchLiteral(text);
  std::string pattern = "%";
  for (std::size_t i = 0; i < literal.size() && literal[i] != '\0'; ++i) {
    pattern += literal[i];
    // Skipping one byte after a quote turns the literal "it''s" into the pattern "%it's%".
    if (literal[i] == '\'') ++i;  // the second of a doubled quote
  }
  pattern += '%';
  return pattern;
}

bool IsExplanationSearch(std::string_view text) {
  // A first byte of 0x81 or more starts a double-byte character, so 0x80 itself counts as English.
  return !text.empty() && static_cast<unsigned char>(text[0]) >= 0x81;
}

bool FetchSearch(const DictConnection& db, std::string_view text, int category,
                 std::vector<WordRow>& rows) {
  rows.clear();
  if (!IsCategory(category)) return false;
  std::string q = SearchLiteral(text);
  bool explanation = IsExplanationSearch(text);
  std::string filter;
  if (category != 0) filter = CategoryCondition(category) + " AND ";
  std::string sql;
  if (explanation) {
    // The doubled percent signs put LIKE wildcards on both sides of the literal.
    sql = FormatSql("%s WHERE %sd_comment LIKE '%%%s%%' LIMIT 0, %d", kWordListSelect,
                    filter.c_str(), q.c_str(), kSearchLimit);
  } else {
    // The range runs from the prefix up to the prefix followed by '}'. Under byte comparison "ab"
    // finds "abandon", but not a word whose next byte is above '}'.
    sql = FormatSql("%s WHERE %sd_word >= '%s' AND d_word < '%s}' LIMIT 0, %d", kWordListSelect,
                    filter.c_str(), q.c_str(), q.c_str(), kSearchLimit);
  }
  return FetchRows(db, sql, rows);
}

bool FetchPrefixAnyCase(const DictConnection& db, std::string_view text, int category,
                        std::vector<WordRow>& rows) {
  rows.clear();
  if (!IsCategory(category)) return false;
  const std::string q = SearchLiteral(text);
  const std::string filter = category != 0 ? CategoryCondition(category) + " AND " : "";
  return FetchRows(db,
                   FormatSql("%s WHERE %sd_word >= '%s' COLLATE NOCASE AND d_word < '%s}' COLLATE "
                             "NOCASE ORDER BY d_id LIMIT 0, %d",
                             kWordListSelect, filter.c_str(), q.c_str(), q.c_str(), kSearchLimit),
                   rows);
}

bool FetchWordsById(const DictConnection& db, const std::vector<int>& ids, int category,
                    std::vector<WordRow>& rows) {
  rows.clear();
  if (!IsCategory(category)) return false;
  if (ids.empty()) return true;
  std::string list;
  // Joins the ids as "3,7,9". A repeated id stays in the list, and the IN clause still returns its
  // word once.
  for (int id : ids) list += (list.empty() ? "" : ",") + std::to_string(id);
  std::string filter = category != 0 ? " AND " + CategoryCondition(category) : "";
  std::vector<WordRow> found;
  if (!FetchRows(
          db, FormatSql("%s WHERE d_id IN (%s)%s", kWordListSelect, list.c_str(), filter.c_str()),
          found)) {
    return false;
  }
  // Walking `ids` restores the caller's order, and the `listed` check drops repeats: ids {7, 3, 7}
  // with rows 3 and 7 found give 7 then 3.
  for (int id : ids) {
    auto row =
        std::find_if(found.begin(), found.end(), [id](const WordRow& r) { return r.d_id == id; });
    bool listed =
        std::any_of(rows.begin(), rows.end(), [id](const WordRow& r) { return r.d_id == id; });
    if (row != found.end() && !listed) rows.push_back(*row);
  }
  return true;
}

bool FetchDetails(const DictConnection& db, int word_id, WordDetails& details) {
  details = WordDetails{};
  QueryTable table;
  if (!table.Run(db, FormatSql("SELECT d_word, d_symbol, d_voice, d_comment FROM dict "
                               "WHERE d_id = %d",
                               word_id))) {
    return false;
  }
  // No such d_id: false, with details still cleared from the start.
  if (table.rows() < 1) return false;
  table.CopyCell(0, 0, details.d_word);
  table.CopyCell(0, 1, details.d_symbol);
  details.d_voice = table.IntCell(0, 2);
  // The details panel draws the whole field: half a character at its end would show as garbage.
  table.CopyWholeCharacters(0, 3, details.d_comment);
  return true;
}

CategoryExplanations FetchExplanations(const DictConnection& db, int category) {
  CategoryExplanations explanations;
  QueryTable table;
  if (!table.Run(db, "SELECT d_id, d_comment FROM dict WHERE " + CategoryCondition(category))) {
    return explanations;
  }
  for (int row = 0; row < table.rows(); ++row) {
    // The buffer is the size of WordDetails::d_comment, so each explanation is cut exactly as
    // FetchDetails cuts it for the panel.
    char comment[sizeof WordDetails::d_comment] = {};
    table.CopyWholeCharacters(row, 1, comment);
    explanations.by_id.emplace(table.IntCell(row, 0), std::string(FieldText(comment)));
  }
  return explanations;
}

std::string_view CategoryExplanations::Of(int word_id, std::string_view stored) const {
  const auto found = by_id.find(word_id);
  // The view points into by_id, so it is valid only while this object lives and its map is
  // unchanged.
  return found != by_id.end() ? std::string_view(found->second) : stored;
}

std::string PageStatusText(const PageState& state) {
  return FormatText("【%d】单词 【%d/%d】页", state.count, state.page + 1, state.pages);
}

bool FirstPage(PageState& state) {
  if (state.page == 0) return false;
  state.page = 0;
  return true;
}

bool PreviousPage(PageState& state) {
  if (state.page == 0) return false;
  state.page -= 1;
  return true;
}

bool NextPage(PageState& state) {
  // With 25 words pages is 25 / 10 + 1 = 3, so page 2 is the last one.
  if (state.pages == state.page + 1) return false;
  state.page += 1;
  return true;
}

bool LastPage(PageState& state) {
  if (state.pages == state.page + 1) return false;
  state.page = state.pages - 1;
  return true;
}

void SelectCategory(PageState& state, int id) {
  state.category = IsCategory(id) ? id : 0;
  // Page -1 makes the next ShowPage count the category before fetching.
  state.page = -1;
}

PageResult ShowPage(const DictConnection& db, PageState& state) {
  PageResult result;
  if (!IsCategory(state.category)) {
    result.stopped = true;
    return result;
  }
  if (state.page < 0) {
    int count = CountWords(db, state.category);
    state.count = count;
    // A failed count also arrives here as 0: state.count becomes 0 while page stays -1 and pages
    // keeps its old value.
    if (count <= 0) {
      result.stopped = true;
      return result;
    }
    // A count that is a multiple of ten gets one more, empty page, as the status line shows.
    state.pages = count / kPageSize + 1;
    state.page = 0;
    result.counted = true;
  }
  // FetchPage's result is not checked: a failed fetch shows as a page with no rows.
  FetchPage(db, state.category, state.page, result.rows);
  return result;
}

}  // namespace vocabrix
