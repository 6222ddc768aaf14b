// The explanation index against the SQL it stands in for: every search it answers must give
// FetchSearch's rows, field for field, in FetchSearch's order, in every category.
#include "library/ExplanationIndex.h"

#include <gtest/gtest.h>

#include "DictionaryFixture.h"
#include "ExplanationPieces.h"
#include "RealShapedDictionary.h"
#include "platform/text/Gbk.h"

namespace vocabrix {
namespace {

// A list's rows as comparable text: every field, the explanation's bytes included.
std::vector<std::string> RowTexts(const std::vector<WordRow>& rows) {
  std::vector<std::string> texts;
  for (const WordRow& row : rows) {
    texts.push_back(std::to_string(row.d_id) + "|" + std::string(FieldText(row.d_word)) + "|" +
                    std::string(FieldText(row.d_symbol)) + "|" + std::to_string(row.d_voice) + "|" +
                    std::string(FieldText(row.d_comment)));
  }
  return texts;
}

class ExplanationIndexTest : public test::DictionaryTest {
 protected:
  // The real-shaped words, then rows that LIKE treats in its own ways: ASCII letters in either
  // case, a NUL inside an explanation (LIKE reads past it, a list's row stops at it), NULL and
  // a number for an explanation, a lone lead byte at the end, a text category, and 120 words
  // sharing a character (past the limit of 100).
  void SetUp() override {
    test::DictionaryContents contents;
    int id = 0;
    for (const test::RealShapedWord& word : test::RealShapedWords()) {
      contents.words.push_back({++id, word.word, word.symbol, id % 3, word.comment, word.d_class});
    }
    contents.words.push_back({500, "caps", "", 0, "n.\\nABC字母表, Abc", 1 | 4});
    contents.words.push_back({501, "lone", "", 0, "n.\\n字母\xD7", 1});
    for (int i = 0; i < 120; ++i) {
      contents.words.push_back({600 + i, "w" + std::to_string(i), "s", 1,
                                "n.\\n词" + std::to_string(i) + "%_'", 1 | (i % 3 == 0 ? 4 : 0)});
    }
    contents.extra_sql =
        "INSERT INTO dict VALUES (700, 'nul', '', 0, CAST(X'D7D6004E554C20C4B8B1ED' AS TEXT), 1);"
        "INSERT INTO dict VALUES (701, 'null', '', 0, NULL, 1);"
        "INSERT INTO dict VALUES (702, 'number', '', 0, 42, 1);"
        "INSERT INTO dict VALUES (703, 'textclass', '', 0, 'n.\\n字母', '5');"
        "INSERT INTO dict VALUES (704, 'noclass', '', 0, 'n.\\n字母', NULL);";
    ASSERT_TRUE(Write(contents));
    ASSERT_TRUE(index_.Build(db_));
  }

  // The index's rows against FetchSearch's for `text` in every category.
  void ExpectSame(const std::string& text) {
    for (int category = 0; category < kCategoryCount; ++category) {
      std::vector<WordRow> expected;
      std::vector<WordRow> rows;
      ASSERT_TRUE(FetchSearch(db_, text, category, expected));
      ASSERT_TRUE(index_.Search(text, category, rows));
      ASSERT_EQ(RowTexts(rows), RowTexts(expected)) << GbkToUtf8(text) << " in " << category;
    }
  }

  ExplanationIndex index_;
};

TEST_F(ExplanationIndexTest, GivesTheLikeQuerysRowsInItsOrder) {
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"a piece of explanations", "放弃"},
      {"a single character", "的"},
      {"Chinese punctuation", "，"},
      {"a character in 120 words: the first 100", "词"},
      {"ASCII after Chinese, either case", "字母abc"},
      {"upper case", "表, ABC"},
      {"percent is any run", "字%表"},
      {"underscore is one character", "词1_%"},
      {"underscores alone after a character", "词__"},
      {"wildcards the explanation holds", "词1%_'"},
      {"a quote", "词7%'"},
      {"past a NUL in the explanation", "母表"},
      {"before the NUL", "字"},
      {"from before the NUL to past it", "字%NUL"},
      {"a NUL in the text ends the SQL's text", std::string("字\0表", 5)},
      {"a lone lead byte at the text's end pairs with the closing percent", "放\xB0"},
      {"a lone lead byte at an explanation's end", "母\xD7"},
      {"longer than the literal's buffer", std::string(70, '\xB0')},
      {"nothing holds it", "龘"},
      {"two characters that never stand together", "弃放"},
      {"a first byte that is no lead byte", "\xFF"},
      {"a trail byte that is ASCII",
       "\x81"
       "A"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectSame(c.text);
  }
}

TEST_F(ExplanationIndexTest, RandomPiecesOfTheExplanationsAndPiecesOfNone) {
  test::ExplanationPieces pieces(db_, 29);
  for (int i = 0; i < 300; ++i) {
    const std::string piece = pieces.Piece(6);
    ExpectSame(piece);
    const std::string reversed = test::ExplanationPieces::Reversed(piece);
    if (IsExplanationSearch(reversed)) ExpectSame(reversed);
  }
}

TEST_F(ExplanationIndexTest, RefusesWhatFetchSearchRefuses) {
  std::vector<WordRow> rows;
  EXPECT_FALSE(index_.Search("字", 11, rows));
  EXPECT_FALSE(index_.Search("字", -1, rows));
  EXPECT_TRUE(rows.empty());
  EXPECT_GT(index_.MemoryBytes(), 0u);
}

TEST(ExplanationIndexBuild, ADictionaryWithoutWordsCannotBeIndexed) {
  test::TempDir dir;
  ASSERT_TRUE(test::WriteDictionary(dir.File("d.dll"), {{1, "a", "", 0, "字", 1}}));
  DictConnection db;
  ASSERT_TRUE(OpenDictionary(db, dir.File("d.dll")));
  QueryTable drop;
  drop.Run(db, "DROP TABLE dict");
  ExplanationIndex index;
  EXPECT_FALSE(index.Build(db));
  EXPECT_FALSE(index.built());
  CloseDictionary(db);
}

}  // namespace
}  // namespace vocabrix
