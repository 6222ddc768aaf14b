// The word queries under the word library view: the paging state, the SQL of every word
// query, the rule that picks the kind of search, the page arithmetic and the status text.
//
// Every function takes the dictionary connection it queries; nothing is kept between calls.
// A failing query is silent (the error text is released) and arrives as `false` or as an empty
// result. Texts are GBK bytes. User-interface thread only, like the connection.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/Database.h"

namespace vocabrix {

// Words on one page of a category, and the most rows a search returns.
inline constexpr int kPageSize = 10;
inline constexpr int kSearchLimit = 100;
// The search text is built, quotes doubled, in a buffer of this many bytes (with its NUL).
inline constexpr std::size_t kSearchTextBuffer = 64;

// The paging state of one word library view.
struct PageState {
  int category = 0;  // 0 to 10
  int page = -1;     // from 0; -1 until the category has been counted
  int count = 0;     // words of the category
  int pages = 0;     // pages of the category
};

// One word as the details panel shows it.
struct WordDetails {
  char d_word[32] = {};
  char d_symbol[32] = {};
  int d_voice = 0;
  char d_comment[256] = {};
};

// Words of a category (bit test; category 0 tests bit value 1 like the others); 0 when the
// query fails. CountWordsChecked tells a failing query (or an id that is no category) apart.
int CountWords(const DictConnection& db, int category);
std::optional<int> CountWordsChecked(const DictConnection& db, int category);
// The word lists below are WordRows (app/Database.h) with their texts cut at their byte count (a
// cut may split a character).
// Page `page` of a category, in the database's natural order; category 0 is not filtered.
// The queries refuse (false, no rows) an id that is no category.
bool FetchPage(const DictConnection& db, int category, int page, std::vector<WordRow>& rows);
// Whether FetchSearch reads `text` as a piece of the Chinese explanation: its first byte is
// above 0x80 (an empty text is an English prefix).
bool IsExplanationSearch(std::string_view text);
// At most 100 words: by English prefix when the text starts with a byte of 0x80 or below
// (the empty text included), else by a piece of the Chinese explanation. A text whose doubled
// form would not fit the 64-byte buffer is cut at a character boundary first.
bool FetchSearch(const DictConnection& db, std::string_view text, int category,
                 std::vector<WordRow>& rows);
// FetchSearch's English prefix search without regard to the case of ASCII letters ("asian" finds
// Asian), at most 100 words in the table's order. For the search's additions: it reads the whole
// table. SQLite's NOCASE compares bytes, so in a text with Chinese characters a second byte in
// A-Z matches its lower-case byte too.
bool FetchPrefixAnyCase(const DictConnection& db, std::string_view text, int category,
                        std::vector<WordRow>& rows);
// The words of `ids` in that order, each once; an id without a word or outside `category` is
// left out. False when the query fails or the category is none.
bool FetchWordsById(const DictConnection& db, const std::vector<int>& ids, int category,
                    std::vector<WordRow>& rows);
// One word by d_id; false when the query fails or finds no word.
bool FetchDetails(const DictConnection& db, int word_id, WordDetails& details);
// The explanations of a category's words, each as the details panel reads it (FetchDetails: the
// stored text cut after the last whole character of 255 bytes): what an export gives, where an
// archive's record keeps only its first 63 bytes.
struct CategoryExplanations {
  std::unordered_map<int, std::string> by_id;
  // The word's explanation, or `stored` (the archive record's text) for a word the dictionary
  // no longer has.
  std::string_view Of(int word_id, std::string_view stored) const;
};
// Empty when the query fails.
CategoryExplanations FetchExplanations(const DictConnection& db, int category);

// The search text as it goes between the quotes of the SQL: quotes doubled, cut so that it
// fits kSearchTextBuffer with its NUL, never inside a character or a doubled quote.
std::string SearchLiteral(std::string_view text);
// The pattern the explanation search's SQL hands to LIKE for `text`: the literal between '%'
// and '%', its doubled quotes read back as one, ending where a NUL ends the SQL's text.
std::string ExplanationPattern(std::string_view text);
// The page status line: "【count】单词 【page + 1/pages】页".
std::string PageStatusText(const PageState& state);

// The paging commands; each returns whether it changed the page (only then the view shows it).
bool FirstPage(PageState& state);
bool PreviousPage(PageState& state);
bool NextPage(PageState& state);
bool LastPage(PageState& state);
// Chooses a category (an id outside 0 to 10 becomes 0); the next ShowPage counts it first.
void SelectCategory(PageState& state, int id);

// What ShowPage found for the view to show.
struct PageResult {
  bool counted = false;  // a fresh category was counted: page 0 of `pages`
  bool stopped = false;  // nothing to show: bad category, or a count of 0 or a failed count
  std::vector<WordRow> rows;
};
// The steps of showing a page: counts a fresh category (page -1), then fetches the current
// page. A count of 0 (or a failed count) is the state's count and stops with page -1 and the
// old pages; when `stopped` the view leaves its status line alone, otherwise it refreshes it.
PageResult ShowPage(const DictConnection& db, PageState& state);

}  // namespace vocabrix
