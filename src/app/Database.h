// The dictionary database: its connection, the way every query is run, and the word categories.
//
// The program only reads the database, with sqlite3_get_table; a query runs to completion at
// once and its result is released before the caller returns. A failing query is silent: its
// error text is released and the caller sees an empty result. A connection is used on one
// thread: the user-interface thread's, or a connection of a worker's own to the same file
// (DictionaryPath).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;

namespace vocabrix {

// The one connection to the dictionary; null while closed.
struct DictConnection {
  sqlite3* handle = nullptr;
};

// The dictionary's file name in the program directory.
inline constexpr char kDictionaryFileName[] = "Vocabrix.dll";

// Opens the dictionary file. A missing, empty or unreadable file, or one that is not an SQLite
// database, counts as a failure; the file is never created. On failure a handle the library may
// have produced stays in the connection for CloseDictionary to release. A connection that is
// still open is closed first.
bool OpenDictionary(DictConnection& db, const std::string& path);
// Closes the connection when it is open; closing twice is harmless.
void CloseDictionary(DictConnection& db);
// The file the connection has open, for another connection to the same dictionary; empty when
// it is closed or has no file (an in-memory database).
std::string DictionaryPath(const DictConnection& db);

// An SQL text formatted printf-style. User texts go in only after DoubleQuotes. (Texts for the
// learner are formatted with FormatText, platform/text/Format.h.)
std::string FormatSql(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The result of one query: rows, columns, and the cells with the column names in row 0.
// Releases the table when destroyed.
class QueryTable {
 public:
  QueryTable() = default;
  ~QueryTable();
  QueryTable(const QueryTable&) = delete;
  QueryTable& operator=(const QueryTable&) = delete;

  // Runs `sql`; false when it fails (the table is then empty and the error text released).
  bool Run(const DictConnection& db, const std::string& sql);

  int rows() const { return rows_; }
  int columns() const { return columns_; }
  // Cell of data row `row` (from 0) and column `column`; null for SQL NULL or out of range.
  const char* Cell(int row, int column) const;
  // The cell as an integer by decimal conversion: null or non-numeric gives 0, a number beyond
  // the range of int gives INT_MIN or INT_MAX (never its low 32 bits).
  int IntCell(int row, int column) const;
  // Copies the cell into a fixed field of `size` bytes, cut at that size; null leaves it empty.
  void CopyCell(int row, int column, char* field, std::size_t size) const;
  template <std::size_t N>
  void CopyCell(int row, int column, char (&field)[N]) const {
    CopyCell(row, column, field, N);
  }
  // The same for a text that is shown or kept whole: cut where a character ends, so that no
  // half of a double-byte character is left at the end.
  void CopyWholeCharacters(int row, int column, char* field, std::size_t size) const;
  template <std::size_t N>
  void CopyWholeCharacters(int row, int column, char (&field)[N]) const {
    CopyWholeCharacters(row, column, field, N);
  }

 private:
  void Release();
  char** cells_ = nullptr;
  int rows_ = 0;
  int columns_ = 0;
};

// Runs a one-column query and returns the integer of its last non-null value; 0 when the query
// fails or gives no rows or only nulls.
int QueryInt(const DictConnection& db, const std::string& sql);
// The same, but a failing query gives nothing instead of 0 (for callers that must tell them
// apart, such as the command-line tool).
std::optional<int> QueryIntChecked(const DictConnection& db, const std::string& sql);

// A copy of `text` with every single quote written twice, for a text inside an SQL literal.
std::string DoubleQuotes(std::string_view text);

// The word categories: category i is bit value 1 << i of d_class; id 0 stands for all words.
struct CategoryEntry {
  int id;
  char name[20];  // GBK
};
inline constexpr int kCategoryCount = 11;
extern const CategoryEntry Categories[kCategoryCount];

constexpr bool IsCategory(int id) {
  return id >= 0 && id < kCategoryCount;
}

// The name of category `id` (GBK); the empty text for an id that is no category (an archive's
// category byte can hold anything from 0 to 255).
inline const char* CategoryName(int id) {
  return IsCategory(id) ? Categories[id].name : "";
}
// 1 << id for a category; 0 for any other id (never a shift by it).
constexpr int CategoryBit(int id) {
  return IsCategory(id) ? 1 << id : 0;
}
// The SQL condition that tests category `id`: "d_class & B = B" with B = 1 << id. For an id
// that is no category, a condition that no row meets.
std::string CategoryCondition(int id);
// The bits of d_class that are categories, 2047: a word's category bits, which every
// category's condition looks at and nothing else does.
inline constexpr int kCategoryBits = (1 << kCategoryCount) - 1;
// The SQL expression that reads the category bits of `column` (d_class, or a table's
// "d.d_class"): "d_class & 2047".
std::string CategoryBitsSql(std::string_view column = "d_class");
// True when category bits (as CategoryBitsSql reads them) hold category `id` (1 to 10), as
// CategoryCondition(id) tests it in SQL.
constexpr bool HasCategory(int bits, int id) {
  return (bits & CategoryBit(id)) == CategoryBit(id);
}

// The columns of a word list (WordRow's fields, in order) from the dictionary table; the word
// queries and the archive store add their WHERE, ORDER BY and LIMIT.
inline constexpr char kWordListSelect[] =
    "SELECT d_id, d_word, d_symbol, d_voice, d_comment FROM dict";

// One word of a word list, as kWordListSelect reads it. Texts are cut to their fields.
struct WordRow {
  int d_id = 0;
  char d_word[32] = {};
  char d_symbol[32] = {};
  int d_voice = 0;
  char d_comment[64] = {};
};

// Where a text longer than its field is cut: at the field's size (a cut may split a double-byte
// character), or after the last character that fits whole.
enum class FieldCut { kAtSize, kWholeCharacters };

// Data row `row` (from 0) of a kWordListSelect query's result, its texts cut as `cut` says.
WordRow ReadWordRow(const QueryTable& table, int row, FieldCut cut);

}  // namespace vocabrix
