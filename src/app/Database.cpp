#include "app/Database.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/GbkLike.h"
#include "platform/text/Format.h"
#include "platform/text/Gbk.h"

namespace vocabrix {

const CategoryEntry Categories[kCategoryCount] = {
    {0, "全部分类"},       {1, "高中英语"},    {2, "大学英语四级"},  {3, "大学英语六级"},
    {4, "研究生英语考试"}, {5, "托福(TOELF)"}, {6, "GRE"},           {7, "雅思"},
    {8, "医学英语"},       {9, "外贸英语"},    {10, "职称英语考试"},
};

bool OpenDictionary(DictConnection& db, const std::string& path) {
  // The library would create a missing file and then run every query against an empty
  // database, as if all were well: a missing or empty file is a damaged installation instead.
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size == 0) {
    return false;
  }
  // Opening again replaces the connection: the old handle would otherwise be lost, unclosed.
  CloseDictionary(db);
  if (sqlite3_open(path.c_str(), &db.handle) != SQLITE_OK) return false;
  // The texts are GBK: LIKE must step through them by GBK characters, not as UTF-8.
  if (!InstallGbkLike(db.handle)) return false;
  // Opening is lazy: the first query tells whether the file is a database at all.
  QueryTable probe;
  if (!probe.Run(db, "SELECT COUNT(*) FROM sqlite_master")) return false;
  // A page cache that holds the whole dictionary (about 3 MB): the page queries step over every
  // earlier row, and with the default 2 MB cache each late page read the file again.
  probe.Run(db, "PRAGMA cache_size = -16000");
  return true;
}

void CloseDictionary(DictConnection& db) {
  if (!db.handle) return;
  sqlite3_close(db.handle);
  db.handle = nullptr;
}

std::string DictionaryPath(const DictConnection& db) {
  const char* path = db.handle != nullptr ? sqlite3_db_filename(db.handle, "main") : nullptr;
  return path != nullptr ? path : "";
}

std::string FormatSql(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string sql = FormatTextV(format, args);
  va_end(args);
  return sql;
}

QueryTable::~QueryTable() {
  Release();
}

void QueryTable::Release() {
  sqlite3_free_table(cells_);
  cells_ = nullptr;
  rows_ = 0;
  columns_ = 0;
}

bool QueryTable::Run(const DictConnection& db, const std::string& sql) {
  Release();
  if (db.handle == nullptr) return false;  // a closed connection: every query fails
  char* error = nullptr;
  int rc = sqlite3_get_table(db.handle, sql.c_str(), &cells_, &rows_, &columns_, &error);
  if (rc != SQLITE_OK) {
    if (error) sqlite3_free(error);
    Release();
    return false;
  }
  return true;
}

const char* QueryTable::Cell(int row, int column) const {
  if (!cells_ || row < 0 || row >= rows_ || column < 0 || column >= columns_) return nullptr;
  return cells_[(row + 1) * columns_ + column];
}

int QueryTable::IntCell(int row, int column) const {
  const char* cell = Cell(row, column);
  if (!cell) return 0;
  // The database holds 64-bit numbers. atoi keeps only their low 32 bits, so a damaged
  // 4294967297 would read as 1: another word's id, a recording's offset into the wrong bytes.
  // Saturating keeps an absurd value absurd.
  const long long value = std::strtoll(cell, nullptr, 10);
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

void QueryTable::CopyCell(int row, int column, char* field, std::size_t size) const {
  const char* cell = Cell(row, column);
  CopyToField(field, size, cell ? cell : "");
}

void QueryTable::CopyWholeCharacters(int row, int column, char* field, std::size_t size) const {
  const char* cell = Cell(row, column);
  CopyToField(field, size, CutAtCharBoundary(cell ? cell : "", size == 0 ? 0 : size - 1));
}

WordRow ReadWordRow(const QueryTable& table, int row, FieldCut cut) {
  const auto copy = [&](int column, auto& field) {
    if (cut == FieldCut::kWholeCharacters) {
      table.CopyWholeCharacters(row, column, field);
    } else {
      table.CopyCell(row, column, field);
    }
  };
  WordRow word;
  word.d_id = table.IntCell(row, 0);
  copy(1, word.d_word);
  copy(2, word.d_symbol);
  word.d_voice = table.IntCell(row, 3);
  copy(4, word.d_comment);
  return word;
}

int QueryInt(const DictConnection& db, const std::string& sql) {
  return QueryIntChecked(db, sql).value_or(0);
}

std::optional<int> QueryIntChecked(const DictConnection& db, const std::string& sql) {
  QueryTable table;
  if (!table.Run(db, sql)) return std::nullopt;
  int value = 0;
  for (int row = 0; row < table.rows(); ++row) {
    if (table.Cell(row, 0)) value = table.IntCell(row, 0);
  }
  return value;
}

std::string DoubleQuotes(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  for (char c : text) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out;
}

std::string CategoryBitsSql(std::string_view column) {
  return std::string(column) + " & " + std::to_string(kCategoryBits);
}

std::string CategoryCondition(int id) {
  if (!IsCategory(id)) return "0";
  int bit = CategoryBit(id);
  return FormatSql("d_class & %d = %d", bit, bit);
}

}  // namespace vocabrix
