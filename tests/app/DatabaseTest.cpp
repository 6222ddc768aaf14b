// Dictionary access, quoting, categories and settings.
#include "app/Database.h"

#include <gtest/gtest.h>

#include <climits>

#include "DictionaryFixture.h"
#include "app/Settings.h"

namespace vocabrix {
namespace {

// A dictionary written by the test, open for the test's queries.
class DictionaryFixture : public test::DictionaryTest {
 protected:
  void Write(const std::vector<DictWord>& words, const std::string& extra_sql = {}) {
    ASSERT_TRUE(DictionaryTest::Write({.words = words, .voices = {}, .extra_sql = extra_sql}));
  }
};

TEST_F(DictionaryFixture, QueryTableReadsCellsAndNulls) {
  Write({{1, "abandon", "XPbCndXn", 1, "vt.\\n放弃", 1 | 4}},
        "INSERT INTO dict VALUES (2, NULL, NULL, NULL, NULL, 1)");
  QueryTable table;
  ASSERT_TRUE(table.Run(db_, "SELECT d_id, d_word, d_voice, d_comment FROM dict ORDER BY d_id"));
  ASSERT_EQ(table.rows(), 2);
  ASSERT_EQ(table.columns(), 4);
  EXPECT_STREQ(table.Cell(0, 1), "abandon");
  EXPECT_STREQ(table.Cell(0, 3), "vt.\\n放弃");
  EXPECT_EQ(table.IntCell(0, 2), 1);
  EXPECT_EQ(table.Cell(1, 1), nullptr);
  EXPECT_EQ(table.IntCell(1, 2), 0);  // a null number reads as 0
  char field[8] = "junk";
  table.CopyCell(1, 1, field);
  EXPECT_STREQ(field, "");  // a null text leaves the field empty
  table.CopyCell(0, 1, field);
  EXPECT_STREQ(field, "abandon");        // cut at the field's size
  EXPECT_EQ(table.Cell(2, 0), nullptr);  // out of range

  EXPECT_FALSE(table.Run(db_, "SELECT nothing FROM nowhere"));
  EXPECT_EQ(table.rows(), 0);
}

TEST_F(DictionaryFixture, QueryIntTakesTheLastNonNullValue) {
  Write({{1, "a", "", 0, "", 1}, {2, "b", "", 0, "", 3}, {3, "c", "", 0, "", 1027}});
  struct Case {
    const char* name;
    const char* sql;
    int expected;
  };
  const Case cases[] = {
      {"count", "SELECT COUNT(d_id) FROM dict", 3},
      {"several rows", "SELECT d_id FROM dict ORDER BY d_id", 3},
      {"last null skipped", "SELECT NULL UNION ALL SELECT 7 UNION ALL SELECT NULL", 7},
      {"only nulls", "SELECT NULL", 0},
      {"no rows", "SELECT d_id FROM dict WHERE d_id > 9", 0},
      {"failing statement", "SELECT d_id FROM missing_table", 0},
      {"not numeric", "SELECT 'abc'", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(QueryInt(db_, c.sql), c.expected) << c.name;
}

// A number beyond 32 bits used to be cut to its low 32 bits: a damaged d_id of 4294967297 read
// as word 1, and a recording's offset of 4294967312 as byte 16 of the voice file.
TEST_F(DictionaryFixture, NumberBeyondIntWasCutToItsLow32Bits) {
  Write({});
  struct Case {
    const char* name;
    const char* value;
    int expected;
  };
  const Case cases[] = {
      {"int_max", "2147483647", INT_MAX},
      {"int_min", "-2147483648", INT_MIN},
      {"just_above_int", "2147483648", INT_MAX},
      {"just_below_int", "-2147483649", INT_MIN},
      {"two_to_the_32_plus_1", "4294967297", INT_MAX},
      {"minus_two_to_the_32_plus_1", "-4294967295", INT_MIN},
      {"int64_max", "9223372036854775807", INT_MAX},
      {"int64_min", "-9223372036854775808", INT_MIN},
      {"real_beyond_int", "1e10", INT_MAX},
      {"text_beyond_int", "'99999999999999999999999'", INT_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QueryTable table;
    ASSERT_TRUE(table.Run(db_, std::string("SELECT ") + c.value));
    EXPECT_EQ(table.IntCell(0, 0), c.expected);
  }
}

TEST_F(DictionaryFixture, CategoryConditionIsABitTest) {
  Write({{1, "a", "", 0, "", 1},
         {2, "b", "", 0, "", 1 | 2},
         {3, "c", "", 0, "", 1026},
         {4, "d", "", 0, "", 1 | 1024}});
  auto count = [&](int id) {
    return QueryInt(db_, "SELECT COUNT(d_id) FROM dict WHERE " + CategoryCondition(id));
  };
  EXPECT_EQ(count(0), 3);  // category 0 tests bit 1 like any other
  EXPECT_EQ(count(1), 2);
  EXPECT_EQ(count(10), 2);  // 1026 belongs to categories 1 and 10
  EXPECT_EQ(count(2), 0);
  EXPECT_EQ(CategoryCondition(10), "d_class & 1024 = 1024");
}

// The searches that hold the words in memory read each word's category bits through
// CategoryBitsSql and test them with HasCategory: for every category they must keep the words
// the SQL condition finds, whatever else d_class holds (bits above the categories, values
// beyond 32 bits, which a cell read as int would clamp).
TEST_F(DictionaryFixture, CategoryBitsReadBackAnswerAsTheSqlConditionDoes) {
  const struct {
    const char* name;
    const char* d_class;
  } cases[] = {
      {"all words only", "1"},
      {"the first and last category", "3 | 1024 | 1"},
      {"every category", "2047"},
      {"a bit above the categories", "2048 | 4 | 1"},
      {"bits beyond 32", "1099511627776 | 1024 | 1"},
      {"beyond 32 with no category", "1099511627776"},
      {"negative", "-1"},
      {"negative with a gap", "-2049"},
  };
  Write({{1, "w", "", 0, "", 1}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(QueryInt(db_, std::string("UPDATE dict SET d_class = ") + c.d_class), 0);
    QueryTable table;
    ASSERT_TRUE(table.Run(db_, "SELECT " + CategoryBitsSql() + " FROM dict"));
    const int bits = table.IntCell(0, 0);
    for (int id = 1; id < kCategoryCount; ++id) {
      const int in_sql = QueryInt(db_, "SELECT COUNT(*) FROM dict WHERE " + CategoryCondition(id));
      EXPECT_EQ(HasCategory(bits, id), in_sql == 1) << "category " << id;
    }
  }
}

TEST(Categories, TableHoldsElevenEntriesInGbk) {
  ASSERT_EQ(kCategoryCount, 11);
  for (int i = 0; i < kCategoryCount; ++i) EXPECT_EQ(Categories[i].id, i);
  EXPECT_STREQ(Categories[0].name, "\xC8\xAB\xB2\xBF\xB7\xD6\xC0\xE0");  // 全部分类
  EXPECT_STREQ(Categories[5].name, "托福(TOELF)");
  EXPECT_STREQ(Categories[10].name, "职称英语考试");
  EXPECT_EQ(CategoryBit(10), 1024);
}

TEST(DoubleQuotes, DoublesEverySingleQuote) {
  EXPECT_EQ(DoubleQuotes(""), "");
  EXPECT_EQ(DoubleQuotes("don't"), "don''t");
  EXPECT_EQ(DoubleQuotes("''"), "''''");
  EXPECT_EQ(DoubleQuotes("放弃'"), "放弃''");
}

TEST(OpenDictionary, DamagedFilesFailAndAreNeverCreated) {
  test::TempDir dir;
  struct Case {
    const char* name;
    const char* bytes;  // null: no file
  };
  const Case cases[] = {
      {"missing", nullptr},
      {"empty", ""},
      {"random bytes", "\x13\x37 this is not a database at all, just some bytes \xFF\xFE"},
  };
  for (const Case& c : cases) {
    std::string path = dir.File(c.name);
    if (c.bytes) test::WriteFileBytes(path, c.bytes);
    DictConnection db;
    EXPECT_FALSE(OpenDictionary(db, path)) << c.name;
    CloseDictionary(db);
    EXPECT_EQ(db.handle, nullptr);
    EXPECT_EQ(test::FileExists(path), c.bytes != nullptr) << c.name;
    if (c.bytes) {
      EXPECT_EQ(test::ReadFileBytes(path), c.bytes) << c.name;
    }
  }
  DictConnection db;
  CloseDictionary(db);                           // closing a closed connection is harmless
  EXPECT_FALSE(OpenDictionary(db, dir.path()));  // a directory is not a dictionary
}

class SettingsFixture : public DictionaryFixture {
 protected:
  SystemSettings Load() {
    SystemSettings settings;
    settings.minitop = 99;  // every load starts from zero
    LoadSettings(db_, settings);
    return settings;
  }
};

TEST_F(SettingsFixture, NoRowGivesDefaults) {
  Write({}, "DELETE FROM system");
  SystemSettings s = Load();
  EXPECT_EQ(s.minitop, 0);
  EXPECT_STREQ(s.minifile, "");
}

TEST_F(SettingsFixture, ColumnsMapByNameAndLastRowWinsFieldByField) {
  Write({},
        "DELETE FROM system;"
        "INSERT INTO system VALUES (1, 2, 3, 4, 5, 'abc', 7, 'first');"
        "INSERT INTO system VALUES (NULL, 20, NULL, 40, 50, NULL, NULL, NULL);");
  SystemSettings s = Load();
  EXPECT_EQ(s.autostart, 1);
  EXPECT_EQ(s.minitray, 20);
  EXPECT_EQ(s.mainskin, 3);
  EXPECT_EQ(s.minitrans, 40);
  EXPECT_EQ(s.miniskin, 50);
  EXPECT_EQ(s.minitop, 0);  // non-numeric text
  EXPECT_EQ(s.minitimeout, 7);
  EXPECT_STREQ(s.minifile, "first");
}

TEST_F(SettingsFixture, LongMinifileIsCutAndMissingTableGivesDefaults) {
  Write({}, "UPDATE system SET minifile = '" + std::string(300, 'f') + "', minitray = 5");
  SystemSettings s = Load();
  EXPECT_EQ(std::string(s.minifile), std::string(255, 'f'));
  EXPECT_EQ(s.minitray, 5);

  CloseDictionary(db_);
  Write({}, "DROP TABLE system");
  s = Load();
  EXPECT_EQ(s.minitray, 0);
  EXPECT_STREQ(s.minifile, "");
}

}  // namespace
}  // namespace vocabrix
