// The search with what it adds, on the real-shaped dictionary: inflected forms, spelling
// suggestions only where nothing is found, FetchSearch's own rows untouched, and a dictionary
// without the search tables.
#include "library/WordSearch.h"

#include <gtest/gtest.h>

#include "DictionaryFixture.h"
#include "RealShapedDictionary.h"
#include "library/WordForms.h"
#include "platform/text/Gbk.h"

namespace vocabrix {
namespace {

// Keeps the rows' order, to compare a result's own rows with FetchSearch's rows one by one.
std::vector<std::string> Words(const std::vector<WordRow>& rows) {
  std::vector<std::string> words;
  for (const WordRow& row : rows) words.emplace_back(FieldText(row.d_word));
  return words;
}

// The list in its order: a row as its word, a row of the folded text as "+word", a form's word
// as "word (relation)", a suggestion as "word ~distance".
std::vector<std::string> Listed(const SearchResult& result) {
  std::vector<std::string> listed;
  for (const FoundWord& found : result.words) {
    std::string text(FieldText(found.row.d_word));
    switch (found.source) {
      case FoundWord::Source::kQuery:
        break;
      case FoundWord::Source::kFolded:
        text = "+" + text;
        break;
      case FoundWord::Source::kForm:
        // RelationText gives text such as "went: go 的过去式", so a form shows as "go (went: go
        // 的过去式)".
        text += " (" + RelationText(found) + ")";
        break;
      case FoundWord::Source::kSuggestion:
        text += " ~" + std::to_string(found.distance);
        break;
    }
    listed.push_back(std::move(text));
  }
  return listed;
}

// Each test starts on a freshly written real-shaped dictionary with the search tables. Open closes
// the current connection first, so a test can rewrite the same path without the tables and open it
// again.
class WordSearchTest : public test::DictionaryTest {
 protected:
  void SetUp() override { Open(true); }
  void Open(bool search_tables) {
    CloseDictionary(db_);
    ASSERT_TRUE(test::WriteRealShapedDictionary(path_, search_tables));
    ASSERT_TRUE(OpenDictionary(db_, path_));
  }
  // A failed Run is recorded as a nonfatal failure, and the result is returned either way so the
  // test can go on comparing it.
  SearchResult Run(std::string_view text, int category = 0) {
    SearchResult result;
    EXPECT_TRUE(search_.Run(text, category, result));
    return result;
  }
  // search_ is constructed with the fixture, before SetUp opens db_. The test without search
  // tables builds its own WordSearch after reopening.
  WordSearch search_{db_};
};

TEST_F(WordSearchTest, AFormListsTheWordsItBelongsToBesideTheRows) {
  const struct {
    const char* name;
    const char* text;
    std::vector<std::string> listed;
  } cases[] = {
      {"a past tense", "went", {"go (went: go 的过去式)"}},
      {"a plural", "mice", {"mouse (mice: mouse 的复数)"}},
      {"a form only WordNet gives", "were", {"be (were: be 的变化形式)"}},
      {"another", "am", {"be (am: be 的变化形式)"}},
      {"an -ing form", "abandoning", {"abandon (abandoning: abandon 的现在分词)"}},
      {"two kinds", "abandoned", {"abandon (abandoned: abandon 的过去式、过去分词)"}},
      {"third person and plural", "studies", {"study (studies: study 的第三人称单数、复数)"}},
      {"a headword that is a form: its own row, then its word",
       "studied",
       {"studied", "study (studied: study 的过去式、过去分词)"}},
      {"a comparative that is a headword", "better", {"better", "good (better: good 的比较级)"}},
      {"a headword and a prefix of others",
       "be",
       {"be", "because", "beginning", "belief", "believe", "better"}},
      {"the start of a sentence", "Went", {"go (went: go 的过去式)"}},
      {"no form", "go", {"go", "good", "gouge", "gourd", "government"}},
  };
  // Each case checks three things: QueryRows equals FetchSearch's rows in their order, the whole
  // list matches, and nothing is suggested because something was found. "studied" and "better" are
  // headwords themselves, so their own row comes first and the word they are a form of follows it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SearchResult result = Run(c.text);
    std::vector<WordRow> expected;
    ASSERT_TRUE(FetchSearch(db_, c.text, 0, expected));
    EXPECT_EQ(Words(result.QueryRows()), Words(expected)) << "the search's own rows, as they were";
    EXPECT_EQ(Listed(result), c.listed);
    EXPECT_FALSE(result.suggesting());
  }
}

TEST_F(WordSearchTest, AnExactFormThatIsNoWordLeadsTheRowsItBegins) {
  // "was" begins wash, wasp and waste; be, whose form it is, comes first.
  const struct {
    const char* text;
    std::vector<std::string> listed;
  } cases[] = {
      {"was", {"be (was: be 的过去式)", "wash", "wasp", "waste"}},
      {"wa", {"wash", "wasp", "waste"}},  // no form: the rows alone
      {"wash", {"wash"}},
      {"lef", {"left"}},  // a piece of a form is none
      {"left", {"left", "leave (left: leave 的过去式、过去分词)"}},
  };
  // The whole list is checked first. Then the rows within it must still be FetchSearch's rows in
  // FetchSearch's order, whatever was placed in front of them.
  for (const auto& c : cases) {
    SearchResult result = Run(c.text);
    EXPECT_EQ(Listed(result), c.listed) << c.text;
    std::vector<WordRow> expected;
    ASSERT_TRUE(FetchSearch(db_, c.text, 0, expected));
    EXPECT_EQ(Words(result.QueryRows()), Words(expected)) << c.text << ": the rows in their order";
  }
}

TEST_F(WordSearchTest, TheAdditionsReadTheTextFoldedBesideTheRowsOfTheTextAsTyped) {
  std::vector<WordRow> rows;
  // The Chinese text's own rows, each marked "+", are what " 放弃" lists. The leading blank makes
  // the typed text a word-prefix search that finds nothing, while the folded text finds the
  // explanation rows.
  ASSERT_TRUE(FetchSearch(db_, "放弃", 0, rows));
  std::vector<std::string> give_up;
  for (const std::string& word : Words(rows)) give_up.push_back("+" + word);
  const struct {
    const char* name;
    const char* text;
    std::vector<std::string> listed;
  } cases[] = {
      {"capitals", "ABANDON", {"+abandon"}},
      {"blanks", " \tabandon  ", {"+abandon"}},
      {"full-width letters", "ａｂａｎｄｏｎ", {"+abandon"}},
      {"full-width capitals with ideographic spaces", "　ＡＢＡＮＤＯＮ　", {"+abandon"}},
      {"a headword with a capital, typed in lower case", "asian", {"+Asian"}},
      {"typed as it stands", "Asian", {"Asian"}},
      {"a prefix in capitals",
       "BE",
       {"+be", "+because", "+beginning", "+belief", "+believe", "+better"}},
      {"a form in capitals", "WAS", {"be (was: be 的过去式)", "+wash", "+wasp", "+waste"}},
      {"a form at full width", "ｗｅｒｅ", {"be (were: be 的变化形式)"}},
      {"a form with blanks", " mice ", {"mouse (mice: mouse 的复数)"}},
      {"a form that is a word, in capitals", "BETTER", {"+better", "good (better: good 的比较级)"}},
      {"Chinese after a blank", " 放弃", give_up},
      {"punctuation alone", "!!!", {}},
      {"blanks alone", " 　", {}},
  };
  // Rows of the text as typed stay unmarked. Rows found only through the folded text carry "+".
  // "asian" finds Asian only that way, and "Asian" typed as it stands finds it unmarked.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SearchResult result = Run(c.text);
    EXPECT_EQ(Listed(result), c.listed);
    std::vector<WordRow> expected;
    ASSERT_TRUE(FetchSearch(db_, c.text, 0, expected));
    EXPECT_EQ(Words(result.QueryRows()), Words(expected)) << "the rows of the text as typed";
  }
  // A misspelling in capitals gets the suggestions its lower case gets, nearest first.
  EXPECT_EQ(Listed(Run("RECIEVE")), Listed(Run("recieve")));
  // Full-width capitals inside blanks fold to "recieve", so the first suggestion is receive, one
  // swap away.
  EXPECT_EQ(Listed(Run(" ＲＥＣＩＥＶＥ ")).at(0), "receive ~1");
  // A category still holds: abandon is in category 2, Asian is not.
  EXPECT_EQ(Listed(Run("ABANDON", 2)), std::vector<std::string>{"+abandon"});
  // In category 1, ASIAN's own rows are empty, and it lists as many entries as the lower-case text
  // does.
  EXPECT_TRUE(Run("ASIAN", 1).QueryRows().empty());
  EXPECT_EQ(Listed(Run("ASIAN", 1)).size(), Listed(Run("asian", 1)).size());
}

TEST_F(WordSearchTest, AnAddedFormKeepsToTheCategoryAndIsNotListedTwice) {
  // go is in category 1 (high school), not in category 2 (CET-4).
  EXPECT_EQ(Listed(Run("went", 1)), std::vector<std::string>{"go (went: go 的过去式)"});
  // With go outside category 2, went's form entry is dropped, so anything left in the list can
  // only be a suggestion.
  for (const FoundWord& found : Run("went", 2).words) {
    EXPECT_EQ(found.source, FoundWord::Source::kSuggestion) << FieldText(found.row.d_word);
  }

  // A form whose word the prefix search lists already adds nothing.
  DictWriter writer;
  // A dictionary of its own, in which "lie" is added as a form for word ids 2 and 1. Both words
  // are already among the prefix rows for "lie", so the list is just those two rows with no form
  // entries.
  ASSERT_TRUE(writer.Create(dir_.File("forms.dll")) && writer.CreateSearchTables());
  ASSERT_TRUE(writer.AddWord({1, "lie", "", 0, "vi.\\n躺", 1}));
  ASSERT_TRUE(writer.AddWord({2, "lien", "", 0, "n.\\n留置权", 1}));
  ASSERT_TRUE(writer.AddForm("lie", 2, 's') && writer.AddForm("lie", 1, 'p'));
  ASSERT_TRUE(writer.Finish());
  DictConnection db;
  ASSERT_TRUE(OpenDictionary(db, dir_.File("forms.dll")));
  WordSearch search(db);
  SearchResult result;
  ASSERT_TRUE(search.Run("lie", 0, result));
  EXPECT_EQ(Listed(result), (std::vector<std::string>{"lie", "lien"}));
  CloseDictionary(db);
}

TEST_F(WordSearchTest, SuggestionsOnlyWhereNothingIsFound) {
  // Suggestions come only when the text's own rows are empty, and each shows as "word ~distance",
  // nearest first.
  SearchResult result = Run("recieve");
  EXPECT_TRUE(result.QueryRows().empty());
  ASSERT_TRUE(result.suggesting());
  EXPECT_EQ(Listed(result)[0], "receive ~1");
  EXPECT_EQ(Listed(Run("definately"))[0], "definitely ~1");
  EXPECT_EQ(Listed(Run("seperate"))[0], "separate ~1");

  // A prefix, a form, an explanation search and a text with nothing within reach bring no
  // suggestions. For the last two the whole list is empty.
  EXPECT_FALSE(Run("rec").suggesting()) << "a prefix of words finds them";
  EXPECT_FALSE(Run("went").suggesting()) << "a form finds its word";
  EXPECT_TRUE(Run("放弃弃").words.empty()) << "an explanation search suggests nothing";
  EXPECT_TRUE(Run("xqzvkw").words.empty()) << "nothing near";
}

TEST_F(WordSearchTest, ExplanationSearchesGiveFetchSearchsRows) {
  // Chinese words, a full-width comma and a rare character all go to the explanation search. In
  // each of categories 0, 2 and 10, the list must be exactly FetchSearch's rows, with no marks and
  // no additions.
  for (const char* text : {"放弃", "的", "使", "，", "龘"}) {
    for (int category : {0, 2, 10}) {
      std::vector<WordRow> expected;
      ASSERT_TRUE(FetchSearch(db_, text, category, expected));
      EXPECT_EQ(Listed(Run(text, category)), Words(expected)) << GbkToUtf8(text);
    }
  }
  EXPECT_TRUE(search_.explanation_index().built());
  SearchResult result;
  EXPECT_FALSE(search_.Run("放弃", 11, result)) << "no such category, as FetchSearch";
}

TEST_F(WordSearchTest, ADictionaryWithoutTheSearchTablesOffersNoAdditions) {
  // Reopens the dictionary without the search tables and builds a fresh WordSearch on it. A form,
  // a headword that is a form, a misspelling and Chinese text then each list FetchSearch's rows
  // and nothing else.
  Open(false);
  WordSearch search(db_);
  for (const char* text : {"went", "studied", "recieve", "放弃"}) {
    SCOPED_TRACE(text);
    SearchResult result;
    ASSERT_TRUE(search.Run(text, 0, result));
    std::vector<WordRow> expected;
    ASSERT_TRUE(FetchSearch(db_, text, 0, expected));
    EXPECT_EQ(Listed(result), Words(expected)) << "the rows alone";
  }
}

// Each kind letter becomes its Chinese name: p past tense, d past participle, i present
// participle, 3 third person singular, s plural, r comparative, t superlative and f a general
// inflected form. Several letters are joined with "、" in their order, and an unknown letter such
// as '?' is skipped.
TEST(FormRelation, NamesTheKindsInChinese) {
  const struct {
    const char* form;
    const char* base;
    const char* kinds;
    const char* text;
  } cases[] = {
      {"went", "go", "p", "went: go 的过去式"},
      {"gone", "go", "d", "gone: go 的过去分词"},
      {"going", "go", "i", "going: go 的现在分词"},
      {"goes", "go", "3", "goes: go 的第三人称单数"},
      {"mice", "mouse", "s", "mice: mouse 的复数"},
      {"better", "good", "r", "better: good 的比较级"},
      {"best", "good", "t", "best: good 的最高级"},
      {"were", "be", "f", "were: be 的变化形式"},
      {"left", "leave", "pd", "left: leave 的过去式、过去分词"},
      {"x", "y", "p?d", "x: y 的过去式、过去分词"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormRelationText(c.form, c.base, c.kinds), c.text);
}

}  // namespace
}  // namespace vocabrix
