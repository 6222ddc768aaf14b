/*
 * Wraps one SQLite connection and five prepared statements to write a dictionary inside a single
 * transaction. Create or Open opens the file and begins the transaction. Prepare readies the dict
 * and voclib statements, and CreateSearchTables readies the word_forms and word_frequency ones.
 * The Add and Set methods then reset, bind and step those statements. Finish finalizes them, runs
 * the index scripts whose COMMIT ends the transaction, and closes, leaving no handles behind.
 */
#include "DictWriter.h"

#include <sqlite3.h>

#include <cstdio>

namespace vocabrix {
namespace {

// sqlite3_exec runs these statements in order and stops at the first that fails. The closing BEGIN
// leaves the transaction open for the rows that follow, and kIndexes ends it.
constexpr char kSchema[] =
    "CREATE TABLE dict (d_id INTEGER, d_word TEXT, d_symbol TEXT, d_voice INTEGER,"
    " d_comment TEXT, d_class INTEGER);"
    "CREATE TABLE voclib (d_id INTEGER, voice_idx INTEGER, voice_len INTEGER);"
    "CREATE TABLE system (autostart INTEGER, minitray INTEGER, mainskin INTEGER,"
    " minitrans INTEGER, miniskin INTEGER, minitop INTEGER, minitimeout INTEGER,"
    " minifile TEXT);"
    "INSERT INTO system VALUES (0, 0, 0, 0, 0, 0, 0, '');"
    "BEGIN;";

// IF NOT EXISTS lets Finish run this on a dictionary reached through Open, whose indexes already
// exist. Only the COMMIT here makes the rows written since BEGIN durable.
constexpr char kIndexes[] =
    "CREATE INDEX IF NOT EXISTS dict_word ON dict (d_word);"
    "CREATE INDEX IF NOT EXISTS dict_id ON dict (d_id);"
    "CREATE INDEX IF NOT EXISTS voclib_id ON voclib (d_id);"
    "COMMIT;";

constexpr char kSearchTables[] =
    "CREATE TABLE word_forms (form TEXT, d_id INTEGER, kind TEXT);"
    "CREATE TABLE word_frequency (d_id INTEGER PRIMARY KEY, frq INTEGER, bnc INTEGER);";
constexpr char kSearchIndexes[] =
    "CREATE INDEX IF NOT EXISTS word_forms_form ON word_forms (form);";

// SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary such as AddForm's one-character
// kind may die right after the call. The explicit length stores the bytes exactly as given.
void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

}  // namespace

// After Finish every handle is null, and SQLite treats finalizing or closing a null handle as a
// no-op. On an unfinished writer, closing drops the open transaction with its rows.
DictWriter::~DictWriter() {
  FinalizeStatements();
  sqlite3_close(db_);
}

void DictWriter::FinalizeStatements() {
  for (sqlite3_stmt** statement :
       {&add_word_, &add_voice_, &mark_voiced_, &add_form_, &set_frequency_}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
}

bool DictWriter::Fail() {
  error_ = db_ ? sqlite3_errmsg(db_) : "cannot open the database";
  return false;
}

bool DictWriter::Create(const std::string& path) {
  std::remove(path.c_str());
  if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) return Fail();
  return Execute(kSchema) && Prepare();
}

// Without SQLITE_OPEN_CREATE, a missing path fails instead of producing an empty database. The
// explicit BEGIN gives Open the transaction that kSchema gives Create.
bool DictWriter::Open(const std::string& path) {
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    return Fail();
  }
  return Execute("BEGIN;") && Prepare();
}

// Only the program's own tables are prepared here, because preparing an INSERT into a table that
// does not exist fails. The search tables wait for CreateSearchTables.
bool DictWriter::Prepare() {
  if (sqlite3_prepare_v2(db_, "INSERT INTO dict VALUES (?, ?, ?, ?, ?, ?)", -1, &add_word_,
                         nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db_, "INSERT INTO voclib VALUES (?, ?, ?)", -1, &add_voice_, nullptr) !=
          SQLITE_OK ||
      sqlite3_prepare_v2(db_, "UPDATE dict SET d_voice = 1 WHERE d_id = ?", -1, &mark_voiced_,
                         nullptr) != SQLITE_OK) {
    return Fail();
  }
  return true;
}

bool DictWriter::AddWord(const DictWord& word) {
  sqlite3_reset(add_word_);
  sqlite3_bind_int(add_word_, 1, word.d_id);
  BindText(add_word_, 2, word.d_word);
  BindText(add_word_, 3, word.d_symbol);
  sqlite3_bind_int(add_word_, 4, word.d_voice);
  BindText(add_word_, 5, word.d_comment);
  sqlite3_bind_int(add_word_, 6, word.d_class);
  return sqlite3_step(add_word_) == SQLITE_DONE || Fail();
}

bool DictWriter::AddVoice(int d_id, std::int64_t voice_idx, std::int64_t voice_len) {
  sqlite3_reset(add_voice_);
  sqlite3_bind_int(add_voice_, 1, d_id);
  sqlite3_bind_int64(add_voice_, 2, voice_idx);
  sqlite3_bind_int64(add_voice_, 3, voice_len);
  return sqlite3_step(add_voice_) == SQLITE_DONE || Fail();
}

bool DictWriter::ClearVoices() {
  return Execute("DELETE FROM voclib; UPDATE dict SET d_voice = 0;");
}

bool DictWriter::SetVoice(int d_id, std::int64_t voice_idx, std::int64_t voice_len) {
  if (!AddVoice(d_id, voice_idx, voice_len)) return false;
  sqlite3_reset(mark_voiced_);
  sqlite3_bind_int(mark_voiced_, 1, d_id);
  return sqlite3_step(mark_voiced_) == SQLITE_DONE || Fail();
}

bool DictWriter::CreateSearchTables() {
  if (!Execute(kSearchTables)) return false;
  if (sqlite3_prepare_v2(db_, "INSERT INTO word_forms VALUES (?, ?, ?)", -1, &add_form_, nullptr) !=
          SQLITE_OK ||
      sqlite3_prepare_v2(db_, "INSERT INTO word_frequency VALUES (?, ?, ?)", -1, &set_frequency_,
                         nullptr) != SQLITE_OK) {
    return Fail();
  }
  return true;
}

bool DictWriter::AddForm(const std::string& form, int d_id, char kind) {
  sqlite3_reset(add_form_);
  BindText(add_form_, 1, form);
  sqlite3_bind_int(add_form_, 2, d_id);
  BindText(add_form_, 3, std::string(1, kind));
  return sqlite3_step(add_form_) == SQLITE_DONE || Fail();
}

bool DictWriter::SetFrequency(int d_id, int frq, int bnc) {
  sqlite3_reset(set_frequency_);
  sqlite3_bind_int(set_frequency_, 1, d_id);
  sqlite3_bind_int(set_frequency_, 2, frq);
  sqlite3_bind_int(set_frequency_, 3, bnc);
  return sqlite3_step(set_frequency_) == SQLITE_DONE || Fail();
}

bool DictWriter::Execute(const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    error_ = message ? message : "statement failed";
    sqlite3_free(message);
    return false;
  }
  return true;
}

bool DictWriter::Finish() {
  // A non-null add_form_ shows that CreateSearchTables ran, so the forms index is built only where
  // its table exists. It must be read before FinalizeStatements nulls it.
  const bool search_tables = add_form_ != nullptr;
  FinalizeStatements();
  // If an index statement fails, the COMMIT in kIndexes is never reached, and closing discards the
  // uncommitted rows.
  bool ok = (!search_tables || Execute(kSearchIndexes)) && Execute(kIndexes);
  if (sqlite3_close(db_) != SQLITE_OK) ok = Fail();
  db_ = nullptr;
  return ok;
}

}  // namespace vocabrix
