// Word queries, paging and the search rule on small dictionaries written by the tests.
#include "library/WordQueries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "DictionaryFixture.h"
#include "platform/text/Format.h"
#include "platform/text/Gbk.h"

namespace vocabrix {
namespace {

// Adds two things to the shared dictionary fixture: a Write that asserts the dictionary was
// written, and helpers that turn result rows into their words so that whole lists can be compared
// at once.
class WordQueriesTest : public test::DictionaryTest {
 protected:
  // ASSERT_TRUE in a void helper returns from the helper only. After a failed write the calling
  // test keeps running, with the failure already recorded.
  void Write(const std::vector<DictWord>& words) { ASSERT_TRUE(DictionaryTest::Write(words)); }

  // Keeps the rows' order, so a comparison through Words also checks the order the query returned.
  static std::vector<std::string> Words(const std::vector<WordRow>& rows) {
    std::vector<std::string> words;
    for (const WordRow& row : rows) words.emplace_back(FieldText(row.d_word));
    return words;
  }
  // The same, sorted: searches come in whatever order the database's plan gives.
  static std::vector<std::string> SortedWords(const std::vector<WordRow>& rows) {
    std::vector<std::string> words = Words(rows);
    std::sort(words.begin(), words.end());
    return words;
  }
};

// Category 2 holds 25 words, category 3 holds 20, category 4 holds 19.
std::vector<DictWord> PagingWords() {
  std::vector<DictWord> words;
  int id = 1;
  // Ids run on across the categories: category 2 gets ids 1 to 25, category 3 gets 26 to 45 and
  // category 4 gets 46 to 64. Each word also carries bit value 1, which is what category 0 counts.
  for (auto [category, count] : {std::pair{2, 25}, {3, 20}, {4, 19}}) {
    for (int i = 0; i < count; ++i, ++id) {
      words.push_back({id, "w" + std::to_string(id), "", 0, "", 1 | CategoryBit(category)});
    }
  }
  return words;
}

TEST_F(WordQueriesTest, PagingArithmetic) {
  Write(PagingWords());
  struct Case {
    const char* name;
    int category;
    int count;
    int pages;
    std::size_t last_page_rows;
  };
  // The expected pages fit count / 10 + 1 at ten rows a page. 25 words give 3 pages, the last with
  // 5 rows. 19 words give 2 pages, the last with 9. 20 words give 3 pages whose last is empty,
  // because an exact multiple of ten still adds a page.
  const Case cases[] = {
      {"25_words", 2, 25, 3, 5},
      {"20_words_get_an_empty_third_page", 3, 20, 3, 0},
      {"19_words", 4, 19, 2, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageState state;
    SelectCategory(state, c.category);
    // The first ShowPage after SelectCategory counts the category (counted is true) and sets
    // count, pages and page 0. The later ShowPage on the last page reports counted false, so the
    // count is not taken again for the same category.
    PageResult first = ShowPage(db_, state);
    EXPECT_TRUE(first.counted);
    EXPECT_FALSE(first.stopped);
    EXPECT_EQ(state.count, c.count);
    EXPECT_EQ(state.pages, c.pages);
    EXPECT_EQ(state.page, 0);
    EXPECT_EQ(first.rows.size(), 10u);
    EXPECT_EQ(PageStatusText(state), FormatText("【%d】单词 【1/%d】页", c.count, c.pages));

    // On page 0, PreviousPage and FirstPage return false because there is nowhere to move.
    // LastPage returns true and only moves state.page; the rows come from the next ShowPage.
    EXPECT_FALSE(PreviousPage(state));
    EXPECT_FALSE(FirstPage(state));
    ASSERT_TRUE(LastPage(state));
    PageResult last = ShowPage(db_, state);
    EXPECT_FALSE(last.counted);
    EXPECT_EQ(last.rows.size(), c.last_page_rows);
    EXPECT_EQ(state.page, c.pages - 1);
    EXPECT_FALSE(NextPage(state));  // nothing beyond the last page, not even a refresh
    EXPECT_FALSE(LastPage(state));
    ASSERT_TRUE(FirstPage(state));
    EXPECT_EQ(state.page, 0);
    ASSERT_TRUE(NextPage(state));
    EXPECT_EQ(state.page, 1);
    ASSERT_TRUE(PreviousPage(state));
    EXPECT_EQ(state.page, 0);
  }
}

// Rows come in id order, so the last page of category 2, at offset 20, holds ids 21 to 25.
TEST_F(WordQueriesTest, LastPageOf25ShowsWords21To25InTableOrder) {
  Write(PagingWords());
  PageState state;
  SelectCategory(state, 2);
  // This ShowPage counts the category and sets pages, so LastPage knows which page is last.
  ShowPage(db_, state);
  LastPage(state);
  EXPECT_EQ(Words(ShowPage(db_, state).rows),
            (std::vector<std::string>{"w21", "w22", "w23", "w24", "w25"}));
}

// A page number whose offset passes the int range (the CLI takes any page) used to wrap round
// to a negative offset, which SQLite reads as 0: the first page came back.
TEST_F(WordQueriesTest, PageFarPastTheEndIsEmpty) {
  // Page 300000000 at ten rows a page is an offset of 3000000000, past INT_MAX (2147483647).
  // FetchPage must still succeed with no rows, both unfiltered (category 0) and filtered (category
  // 2).
  Write(PagingWords());
  for (int category : {0, 2}) {
    SCOPED_TRACE(category);
    std::vector<WordRow> rows;
    ASSERT_TRUE(FetchPage(db_, category, 300000000, rows));
    EXPECT_TRUE(rows.empty());
  }
}

// The count that gives pages takes only words with bit value 1, here 6 of the 7. The page itself
// lists all seven in id order, so w4 is still the fourth row.
TEST_F(WordQueriesTest, CategoryZeroCountsBitOneButListsEveryWord) {
  std::vector<DictWord> words;
  for (int id = 1; id <= 7; ++id) words.push_back({id, "w" + std::to_string(id), "", 0, "", 1});
  words[3].d_class = 2;  // the fourth word lacks bit value 1
  Write(words);
  PageState state;
  PageResult result = ShowPage(db_, state);
  EXPECT_EQ(state.count, 6);
  EXPECT_EQ(state.pages, 1);
  EXPECT_EQ(result.rows.size(), 7u);
  EXPECT_EQ(FieldText(result.rows[3].d_word), "w4");
}

// The switch goes from category 2 (3 pages) to category 9, which has no words. ShowPage stops,
// sets page to -1 and count to 0, and leaves pages at 3 from the earlier category.
TEST_F(WordQueriesTest, EmptyCategoryStopsWithCountZeroAndTheOldPages) {
  Write(PagingWords());
  PageState state;
  SelectCategory(state, 2);
  ShowPage(db_, state);
  SelectCategory(state, 9);  // no words
  PageResult result = ShowPage(db_, state);
  EXPECT_TRUE(result.stopped);
  EXPECT_TRUE(result.rows.empty());
  EXPECT_EQ(state.page, -1);
  EXPECT_EQ(state.count, 0);  // the count is assigned before the stop, not left from category 2
  EXPECT_EQ(state.pages, 3);

  SelectCategory(state, 42);  // out of range becomes category 0
  EXPECT_EQ(state.category, 0);
  // Assigning the category directly skips SelectCategory's range check, so ShowPage itself meets
  // category 11 and stops.
  state.category = 11;
  EXPECT_TRUE(ShowPage(db_, state).stopped);
}

// For ids such as -1, 32 or INT_MIN, shifting 1 by the id is undefined in C++. CategoryBit
// therefore answers 0, and each query refuses the id instead of filtering on a shifted bit. The
// checked count gives nullopt where the plain count gives 0.
TEST_F(WordQueriesTest, IdsThatAreNoCategoryAreRefusedNotShiftedBy) {
  Write(PagingWords());
  std::vector<WordRow> rows;
  for (int id : {-1, 11, 31, 32, 1000, INT_MIN}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(CategoryBit(id), 0);
    EXPECT_EQ(CountWordsChecked(db_, id), std::nullopt);
    EXPECT_EQ(CountWords(db_, id), 0);
    EXPECT_FALSE(FetchPage(db_, id, 0, rows));
    EXPECT_FALSE(FetchSearch(db_, "w", id, rows));
    EXPECT_TRUE(rows.empty());
    // The condition built for a bad id matches no row, so even a raw COUNT(*) over it is 0.
    EXPECT_EQ(QueryInt(db_, "SELECT COUNT(*) FROM dict WHERE " + CategoryCondition(id)), 0);
  }
  // A real category still counts normally after all the refusals.
  EXPECT_EQ(CountWordsChecked(db_, 2), 25);
}

// Dropping the dict table under the open connection makes every later query fail. Each function
// must then report failure or give an empty result instead of stale data.
TEST_F(WordQueriesTest, FailingQueriesGiveEmptyResults) {
  Write({{1, "a", "", 0, "", 1}});
  QueryTable drop;
  drop.Run(db_, "DROP TABLE dict");  // the connection is read-write underneath
  // The state starts with count 7 and one page, so the test can see that the failed count replaces
  // the 7.
  PageState state{.category = 0, .page = -1, .count = 7, .pages = 1};
  EXPECT_TRUE(ShowPage(db_, state).stopped);
  EXPECT_EQ(state.count, 0);  // a failed count counts as 0
  EXPECT_EQ(CountWordsChecked(db_, 0), std::nullopt);
  std::vector<WordRow> rows;
  EXPECT_FALSE(FetchPage(db_, 0, 0, rows));
  EXPECT_FALSE(FetchSearch(db_, "a", 0, rows));
  WordDetails details;
  EXPECT_FALSE(FetchDetails(db_, 1, details));
}

// ASCII text searches word prefixes and Chinese text searches explanations. Category 2 matches the
// words carrying bit value 4, here ids 1 and 3.
TEST_F(WordQueriesTest, SearchKinds) {
  Write({{1, "abc", "", 0, "n.\\n字母表", 1 | 4},
         {2, "abcd", "", 0, "n.\\n第四", 1},
         {3, "abc-x", "", 0, "n.\\n字母", 1 | 4},
         {4, "abd", "", 0, "n.\\n其他", 1},
         {5, "ab", "", 0, "n.\\n字母", 1},
         {6, " space", "", 0, "n.\\n空格", 1},
         {7, "don't", "", 0, "abbr.\\n不要", 1},
         {8, "~tilde", "", 0, "n.\\n波浪", 1}});
  struct Case {
    const char* name;
    std::string text;
    int category;
    std::vector<std::string> words;
  };
  // A leading blank keeps the search a word-prefix search, so " 字母" finds nothing and " sp" finds
  // " space". The quote matches itself, and % acts as a wildcard. Empty text lists the words
  // sorting below '{', which leaves out "~tilde", since '~' comes after '{'.
  const Case cases[] = {
      {"prefix", "abc", 0, {"abc", "abcd", "abc-x"}},
      {"prefix_in_category", "abc", 2, {"abc", "abc-x"}},
      {"explanation", "字母", 0, {"abc", "abc-x", "ab"}},
      {"explanation_in_category", "字母", 2, {"abc", "abc-x"}},
      {"leading_space_is_prefix", " 字母", 0, {}},
      {"leading_space_word", " sp", 0, {" space"}},
      {"quote_matches_literally", "don'", 0, {"don't"}},
      {"empty_lists_words_below_brace",
       "",
       0,
       {"abc", "abcd", "abc-x", "abd", "ab", " space", "don't"}},
      {"percent_is_a_wildcard", "字%表", 0, {"abc"}},
      // GBK is stepped as GBK: 字母 followed by 表 (lead byte 0xB1) is still found, and 能力
      // matches nothing (SQLite's UTF-8 stepping would miss the first and match the second).
      {"gbk_explanation_regression", "字母", 0, {"abc", "abc-x", "ab"}},
      {"gbk_no_false_match", "能力", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<WordRow> rows;
    ASSERT_TRUE(FetchSearch(db_, c.text, c.category, rows));
    std::vector<std::string> expected = c.words;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(SortedWords(rows), expected);
  }
}

// All 120 words begin with "a", so only the cap limits the rows to 100.
TEST_F(WordQueriesTest, SearchReturnsAtMost100) {
  std::vector<DictWord> words;
  for (int id = 1; id <= 120; ++id) words.push_back({id, "a" + std::to_string(id), "", 0, "", 1});
  Write(words);
  std::vector<WordRow> rows;
  ASSERT_TRUE(FetchSearch(db_, "a", 0, rows));
  EXPECT_EQ(rows.size(), 100u);
}

TEST(SearchLiteral, FitsTheBufferWithoutSplittingCharactersOrQuotes) {
  struct Case {
    const char* name;
    std::string text;
    std::string literal;
  };
  // A literal doubles each quote and is cut to at most 63 bytes. 40 quotes double to 80 and are
  // cut to 62 so that no pair is split. 62 letters plus a two-byte character would make 64 bytes,
  // so the character is dropped whole.
  const Case cases[] = {
      {"short", "it's", "it''s"},
      {"63_bytes_fit", std::string(63, 'a'), std::string(63, 'a')},
      {"long_ascii_cut", std::string(80, 'a'), std::string(63, 'a')},
      {"quotes_never_halved", std::string(40, '\''), std::string(62, '\'')},
      {"chinese_not_split", std::string(62, 'a') + "汉", std::string(62, 'a')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SearchLiteral(c.text), c.literal);
  }
}

// The 200 quotes become 62 after the cut and match no word. The 90 letters cut to 63 equal the
// stored 63-letter word, so the prefix finds it.
TEST_F(WordQueriesTest, LongSearchTextStillRunsSafely) {
  Write({{1, std::string(63, 'q'), "", 0, "", 1}});
  std::vector<WordRow> rows;
  // 200 quotes would overrun a fixed buffer; cut, they are a harmless literal.
  ASSERT_TRUE(FetchSearch(db_, std::string(200, '\''), 0, rows));
  EXPECT_TRUE(rows.empty());
  ASSERT_TRUE(FetchSearch(db_, std::string(90, 'q'), 0, rows));
  EXPECT_EQ(rows.size(), 1u);  // cut to 63 bytes, the prefix matches
}

TEST_F(WordQueriesTest, RowsAndDetailsAreCutAtTheirByteCountsWithoutSplittingACharacter) {
  std::string chinese = "cc";  // 2 + 149 * 2 bytes: a character straddles bytes 63 and 255
  for (int i = 0; i < 149; ++i) chinese += "词";
  const struct {
    const char* name;
    std::string comment;
    std::size_t in_lists, in_details;
  } cases[] = {{"single bytes", std::string(300, 'c'), 63, 255},
               // Lists keep their 63 stored bytes (their views drop a half character); the
               // details panel draws its whole field.
               {"a double-byte character at the cut", chinese, 63, 254}};
  // Word and symbol, written with 40 bytes, come back as 31 bytes, both in list rows and in
  // details. The comment keeps 63 bytes in lists and up to 255 in details; it keeps 254 when a
  // double-byte character would straddle the 255th byte.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Write({{1, std::string(40, 'w'), std::string(40, 's'), 2, c.comment, 1}});
    std::vector<WordRow> rows;
    ASSERT_TRUE(FetchPage(db_, 0, 0, rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(FieldText(rows[0].d_word).size(), 31u);
    EXPECT_EQ(FieldText(rows[0].d_symbol).size(), 31u);
    EXPECT_EQ(FieldText(rows[0].d_comment), c.comment.substr(0, c.in_lists));
    EXPECT_EQ(rows[0].d_voice, 2);

    WordDetails details;
    ASSERT_TRUE(FetchDetails(db_, 1, details));
    EXPECT_EQ(FieldText(details.d_word).size(), 31u);
    EXPECT_EQ(FieldText(details.d_comment), c.comment.substr(0, c.in_details));
    EXPECT_EQ(details.d_voice, 2);
    // No word has id 2, so the details fetch fails.
    EXPECT_FALSE(FetchDetails(db_, 2, details));
  }
}

}  // namespace
}  // namespace vocabrix
