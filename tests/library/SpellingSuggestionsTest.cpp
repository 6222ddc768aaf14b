// Spelling suggestions: the distance (against a plain dynamic-programming table), how far a
// suggestion may be, and the suggestions for common misspellings on the real-shaped dictionary.
#include "library/SpellingSuggestions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <tuple>

#include "DictWriter.h"
#include "DictionaryFixture.h"
#include "RealShapedDictionary.h"

namespace vocabrix {
namespace {

// The restricted Damerau-Levenshtein distance, cell by cell, with ASCII letters folded.
int TableDistance(std::string a, std::string b) {
  for (std::string* s : {&a, &b}) {
    std::transform(s->begin(), s->end(), s->begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
  }
  std::vector<std::vector<int>> d(a.size() + 1, std::vector<int>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = static_cast<int>(i);
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min(
          {d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

TEST(SpellingDistance, CountsInsertionsDeletionsSubstitutionsAndSwaps) {
  const struct {
    const char* name;
    std::string a, b;
    int distance;
  } cases[] = {
      {"same", "receive", "receive", 0},
      {"case is no difference", "Receive", "rECEIVE", 0},
      {"substitution", "cat", "cut", 1},
      {"insertion", "cat", "cart", 1},
      {"deletion", "cart", "cat", 1},
      {"swap", "recieve", "receive", 1},
      {"swap at the start", "teh", "the", 1},
      {"two swaps", "abcd", "badc", 2},
      // Optimal string alignment: a swapped pair is not edited again.
      {"no edit inside a swap", "ca", "abc", 3},
      {"empty word", "abc", "", 3},
      {"empty text", "", "abc", 3},
      {"GBK bytes count as they are", "caf\xA8\xA6", "cafe", 2},
      {"64 bytes", std::string(64, 'a'), std::string(63, 'a'), 1},
      {"longer than 64 bytes", std::string(65, 'a'), "a", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(SpellingDistance(c.a, c.b), c.distance) << c.name;
}

TEST(SpellingDistance, AgreesWithTheTableOnRandomWords) {
  std::mt19937 random(17);
  auto word = [&] {
    std::string w(random() % 12, 'a');
    for (char& c : w) c = "abcAB"[random() % 5];
    return w;
  };
  for (int i = 0; i < 3000; ++i) {
    const std::string a = word();
    const std::string b = word();
    ASSERT_EQ(SpellingDistance(a, b), TableDistance(a, b)) << a << " / " << b;
  }
}

TEST(SpellingDistance, ShortTextsMayBeLessFarOff) {
  const int expected[] = {0, 0, 0, 1, 1, 2, 2, 2};
  for (std::size_t length = 0; length < std::size(expected); ++length) {
    EXPECT_EQ(MaxSuggestionDistance(length), expected[length]) << length;
  }
}

class SuggestionsTest : public test::DictionaryTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::WriteRealShapedDictionary(path_));
    ASSERT_TRUE(OpenDictionary(db_, path_));
    ASSERT_TRUE(index_.Build(db_));
  }
  std::vector<std::string> Words(std::string_view text, int category = 0) {
    std::vector<std::string> words;
    for (const Suggestion& s : index_.Suggest(text, category)) {
      words.emplace_back(test::RealShapedWords()[static_cast<std::size_t>(s.d_id) - 1].word);
    }
    return words;
  }
  SpellingIndex index_;
};

// Misspellings and their corrections from Wikipedia's "Lists of common misspellings/For
// machines" (https://en.wikipedia.org/wiki/Wikipedia:Lists_of_common_misspellings/For_machines,
// CC BY-SA), those whose correction is a headword. `place` is where the correction stands among
// the suggestions: first, unless a word as near is more frequent (collegue is one letter from
// college as from colleague, and college is the more frequent).
TEST_F(SuggestionsTest, CommonMisspellingsFindTheirCorrection) {
  const struct {
    const char* misspelling;
    const char* correction;
    std::size_t place;
  } cases[] = {
      {"acheive", "achieve", 1},
      {"accomodate", "accommodate", 1},
      {"accross", "across", 1},
      {"acident", "accident", 1},
      {"adn", "and", 1},
      {"adress", "address", 1},
      {"agian", "again", 1},
      {"agressive", "aggressive", 1},
      {"apparant", "apparent", 1},
      {"arguement", "argument", 1},
      {"basicaly", "basically", 1},
      {"basicly", "basically", 3},
      {"becuase", "because", 1},
      {"begining", "beginning", 1},
      {"beleif", "belief", 1},
      {"beleive", "believe", 1},
      {"buisness", "business", 1},
      {"cemetary", "cemetery", 1},
      {"cheif", "chief", 1},
      {"collegue", "colleague", 2},
      {"comming", "coming", 1},
      {"commitee", "committee", 1},
      {"concious", "conscious", 1},
      {"definately", "definitely", 1},
      {"embarass", "embarrass", 1},
      {"enviroment", "environment", 1},
      {"existance", "existence", 1},
      {"finaly", "finally", 1},
      {"foriegn", "foreign", 1},
      {"freind", "friend", 1},
      {"gaurd", "guard", 1},
      {"goverment", "government", 1},
      {"grammer", "grammar", 1},
      {"greatful", "grateful", 1},
      {"independant", "independent", 1},
      {"knowlege", "knowledge", 1},
      {"libary", "library", 1},
      {"maintainance", "maintenance", 1},
      {"millenium", "millennium", 1},
      {"neccessary", "necessary", 1},
      {"noticable", "noticeable", 1},
      {"occassion", "occasion", 1},
      {"persistant", "persistent", 1},
      {"posession", "possession", 1},
      {"prefered", "preferred", 1},
      {"recieve", "receive", 1},
      {"recomend", "recommend", 1},
      {"relevent", "relevant", 1},
      {"religous", "religious", 1},
      {"seperate", "separate", 1},
      {"sieze", "seize", 2},
      {"succesful", "successful", 1},
      {"suprise", "surprise", 1},
      {"teh", "the", 1},
      {"tommorow", "tomorrow", 1},
      {"tounge", "tongue", 5},
      {"truely", "truly", 1},
      {"untill", "until", 1},
      {"wich", "which", 2},
      {"wierd", "weird", 1},
      {"wiht", "with", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.misspelling);
    const std::vector<std::string> words = Words(c.misspelling);
    ASSERT_LE(words.size(), kMaxSuggestions);
    auto at = std::find(words.begin(), words.end(), c.correction);
    ASSERT_NE(at, words.end()) << ::testing::PrintToString(words);
    EXPECT_EQ(static_cast<std::size_t>(at - words.begin()) + 1, c.place)
        << ::testing::PrintToString(words);
  }
}

TEST_F(SuggestionsTest, WithinTheCategoryAndTheReachOfTheTextsLength) {
  // "recieve" is one swap from receive, one letter from relieve (less frequent) and two edits
  // from believe; relieve alone of them is in the CET-4 list.
  EXPECT_EQ(Words("recieve"), (std::vector<std::string>{"receive", "relieve", "believe"}));
  EXPECT_EQ(Words("Recieve"), Words("recieve")) << "case is no difference";
  EXPECT_EQ(Words("recieve", 2), std::vector<std::string>{"relieve"});
  // Texts of two letters only meet words that differ in case; longer ones nothing far off.
  EXPECT_EQ(Words("AD"), std::vector<std::string>{"ad"});
  EXPECT_TRUE(Words("zq").empty());
  EXPECT_TRUE(Words("xqzvkw").empty());
  EXPECT_TRUE(Words("").empty());
  EXPECT_TRUE(Words(std::string(65, 'a')).empty());
  EXPECT_TRUE(index_.Suggest("recieve", 11).empty());
  EXPECT_GT(index_.MemoryBytes(), 0u);
}

// Words of the dictionary with random edits: the index (which skips most words unread) finds
// what comparing the text with every word, cell by cell, finds.
TEST_F(SuggestionsTest, FindsWhatEveryWordComparedFinds) {
  const auto words = test::RealShapedWords();
  std::mt19937 random(3);
  for (int i = 0; i < 300; ++i) {
    std::string text = words[random() % words.size()].word;
    for (int edits = 1 + static_cast<int>(random() % 3); edits > 0 && !text.empty(); --edits) {
      const std::size_t at = random() % text.size();
      switch (random() % 4) {
        case 0:
          text.erase(at, 1);
          break;
        case 1:
          text.insert(at, 1, static_cast<char>('a' + random() % 26));
          break;
        case 2:
          text[at] = static_cast<char>('a' + random() % 26);
          break;
        default:
          if (at + 1 < text.size()) std::swap(text[at], text[at + 1]);
      }
    }
    struct Near {
      int distance;
      int rank;
      int id;
    };
    std::vector<Near> near;
    for (std::size_t w = 0; w < words.size(); ++w) {
      const int distance = TableDistance(text, words[w].word);
      const int rank = words[w].frq > 0 ? words[w].frq : words[w].bnc > 0 ? words[w].bnc : INT_MAX;
      if (distance <= MaxSuggestionDistance(text.size())) {
        near.push_back({distance, rank, static_cast<int>(w) + 1});
      }
    }
    std::sort(near.begin(), near.end(), [](const Near& a, const Near& b) {
      return std::tie(a.distance, a.rank, a.id) < std::tie(b.distance, b.rank, b.id);
    });
    std::vector<std::pair<int, int>> expected;
    for (std::size_t n = 0; n < near.size() && n < kMaxSuggestions; ++n) {
      expected.emplace_back(near[n].id, near[n].distance);
    }
    std::vector<std::pair<int, int>> found;
    for (const Suggestion& s : index_.Suggest(text, 0)) found.emplace_back(s.d_id, s.distance);
    ASSERT_EQ(found, expected) << text;
  }
}

// Twelve words one letter from "tax": the nearer first, then the more frequent, words of no
// known frequency after those of one, and the table's order last; ten at most.
TEST(SuggestionsOrder, NearerThenMoreFrequentThenInTableOrderAtMostTen) {
  test::TempDir dir;
  DictWriter writer;
  ASSERT_TRUE(writer.Create(dir.File("d.dll")) && writer.CreateSearchTables());
  const struct {
    const char* word;
    int frq, bnc;
  } words[] = {{"tab", 0, 0},   {"tac", 500, 0}, {"tad", 0, 300}, {"tae", 0, 0},
               {"taf", 100, 9}, {"tag", 0, 0},   {"tah", 0, 0},   {"tai", 0, 0},
               {"taj", 0, 0},   {"tak", 0, 0},   {"tal", 0, 0},   {"TAX", 0, 0}};
  int id = 0;
  for (const auto& w : words) {
    ASSERT_TRUE(writer.AddWord({++id, w.word, "", 0, "", 1}));
    ASSERT_TRUE(writer.SetFrequency(id, w.frq, w.bnc));
  }
  ASSERT_TRUE(writer.Finish());
  DictConnection db;
  ASSERT_TRUE(OpenDictionary(db, dir.File("d.dll")));
  SpellingIndex index;
  ASSERT_TRUE(index.Build(db));
  std::vector<std::pair<int, int>> found;  // d_id, distance
  for (const Suggestion& s : index.Suggest("tax", 0)) found.emplace_back(s.d_id, s.distance);
  EXPECT_EQ(found,
            (std::vector<std::pair<int, int>>{
                {12, 0}, {5, 1}, {3, 1}, {2, 1}, {1, 1}, {4, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}}));
  CloseDictionary(db);
}

TEST(SuggestionsBuild, ADictionaryWithoutFrequenciesOffersNone) {
  test::TempDir dir;
  ASSERT_TRUE(test::WriteRealShapedDictionary(dir.File("d.dll"), false));
  DictConnection db;
  ASSERT_TRUE(OpenDictionary(db, dir.File("d.dll")));
  SpellingIndex index;
  EXPECT_FALSE(index.Build(db));
  EXPECT_TRUE(index.Suggest("recieve", 0).empty());
  CloseDictionary(db);
}

}  // namespace
}  // namespace vocabrix
