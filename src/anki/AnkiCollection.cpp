/*
 * Builds an Anki schema-11 collection as an in-memory SQLite database from a `Collection` and
 * returns the serialized database file as bytes. The `col` row's JSON columns (conf, models,
 * decks, dconf) are assembled by string concatenation, with the GBK literals turned into UTF-8
 * first. `WriteCollection` creates the schema, then `Fill` runs inside one transaction. `Fill`
 * writes the `col` row first, then notes, cards and revlog rows, reusing one prepared statement
 * per table through `Binder`.
 */
#include "anki/AnkiCollection.h"

#include <sqlite3.h>

#include <memory>

#include "anki/AnkiText.h"
#include "platform/text/Gbk.h"

namespace vocabrix::anki {
namespace {

// Anki's schema 11 (rslib/src/storage/schema11.sql): the same tables, columns and indexes.
constexpr char kSchema[] = R"sql(
CREATE TABLE col (
  id integer PRIMARY KEY, crt integer NOT NULL, mod integer NOT NULL, scm integer NOT NULL,
  ver integer NOT NULL, dty integer NOT NULL, usn integer NOT NULL, ls integer NOT NULL,
  conf text NOT NULL, models text NOT NULL, decks text NOT NULL, dconf text NOT NULL,
  tags text NOT NULL);
CREATE TABLE notes (
  id integer PRIMARY KEY, guid text NOT NULL, mid integer NOT NULL, mod integer NOT NULL,
  usn integer NOT NULL, tags text NOT NULL, flds text NOT NULL, sfld integer NOT NULL,
  csum integer NOT NULL, flags integer NOT NULL, data text NOT NULL);
CREATE TABLE cards (
  id integer PRIMARY KEY, nid integer NOT NULL, did integer NOT NULL, ord integer NOT NULL,
  mod integer NOT NULL, usn integer NOT NULL, type integer NOT NULL, queue integer NOT NULL,
  due integer NOT NULL, ivl integer NOT NULL, factor integer NOT NULL, reps integer NOT NULL,
  lapses integer NOT NULL, left integer NOT NULL, odue integer NOT NULL, odid integer NOT NULL,
  flags integer NOT NULL, data text NOT NULL);
CREATE TABLE revlog (
  id integer PRIMARY KEY, cid integer NOT NULL, usn integer NOT NULL, ease integer NOT NULL,
  ivl integer NOT NULL, lastIvl integer NOT NULL, factor integer NOT NULL, time integer NOT NULL,
  type integer NOT NULL);
CREATE TABLE graves (usn integer NOT NULL, oid integer NOT NULL, type integer NOT NULL);
CREATE INDEX ix_notes_usn ON notes (usn);
CREATE INDEX ix_cards_usn ON cards (usn);
CREATE INDEX ix_revlog_usn ON revlog (usn);
CREATE INDEX ix_cards_nid ON cards (nid);
CREATE INDEX ix_cards_sched ON cards (did, queue, due);
CREATE INDEX ix_revlog_cid ON revlog (cid);
CREATE INDEX ix_notes_csum ON notes (csum);
)sql";

// Written into the `ver` column of the `col` row.
constexpr int kSchemaVersion = 11;
// Every deck written by `Deck` names options id 1, which `DeckConfigs` writes under the key "1".
constexpr std::int64_t kDeckConfId = 1;

// GBK literals of the note type, as every narrow literal here is GBK.
constexpr const char* kFieldNames[kFieldCount] = {"单词", "音标", "释义", "发音", "分类"};
// Indexed by the template's `ord` in `Template`, so only 0 and 1 are valid there.
constexpr const char* kTemplateNames[2] = {"单词 → 释义", "释义 → 单词"};

// The `{{…}}` placeholders are GBK field names; after `Utf8` they match the names `FieldName` puts
// in the `flds` list.
constexpr char kFrontWord[] =
    "<div class=word>{{单词}}</div>\n<div class=ipa>{{音标}}</div>\n{{发音}}";
constexpr char kFrontMeaning[] = "<div class=meaning>{{释义}}</div>";
constexpr char kCss[] =
    ".card { font-family: sans-serif; font-size: 22px; text-align: center; color: black; "
    "background-color: white; }\n.word { font-size: 32px; }\n.ipa { color: #555; }\n"
    ".meaning { text-align: left; display: inline-block; }\n.category { font-size: 14px; "
    "color: #888; margin-top: 1em; }\n";

// Every GBK literal passes through here before it reaches JSON or the database.
std::string Utf8(const char* gbk) {
  return GbkToUtf8(gbk);
}

std::string Number(std::int64_t value) {
  return std::to_string(value);
}

// Builds one card template object. `qfmt` and `afmt` must already be UTF-8, since only the name is
// converted here.
std::string Template(int ord, const std::string& qfmt, const std::string& afmt) {
  return "{\"name\":" + JsonString(Utf8(kTemplateNames[ord])) + ",\"ord\":" + Number(ord) +
         ",\"qfmt\":" + JsonString(qfmt) + ",\"afmt\":" + JsonString(afmt) +
         ",\"bqfmt\":\"\",\"bafmt\":\"\",\"did\":null,\"bfont\":\"\",\"bsize\":0}";
}

// Builds the single note type, keyed by `kNoteTypeId`. Its `mod` is in seconds (now_ms 5000 gives
// 5). Each answer side repeats the question (`{{FrontSide}}`), then shows the other side and the
// category. `req` ties template 0 to field 0 and template 1 to field 2, the fields each question
// side shows.
std::string Models(const Collection& c) {
  const std::string word_side = Utf8(kFrontWord);
  const std::string meaning_side = Utf8(kFrontMeaning);
  const std::string answer = "{{FrontSide}}\n\n<hr id=answer>\n\n";
  const std::string category = Utf8("\n<div class=category>{{分类}}</div>");
  std::string fields;
  for (int i = 0; i < kFieldCount; ++i) {
    if (i > 0) fields += ',';
    fields += "{\"name\":" + JsonString(FieldName(i)) + ",\"ord\":" + Number(i) +
              ",\"sticky\":false,\"rtl\":false,\"font\":\"Arial\",\"size\":20,\"media\":[]}";
  }
  const std::string id = Number(kNoteTypeId);
  return "{\"" + id + "\":{\"id\":" + id +
         ",\"name\":\"Vocabrix\",\"type\":0,\"mod\":" + Number(c.now_ms / 1000) +
         ",\"usn\":-1,\"sortf\":0,\"did\":" + Number(c.deck_id) + ",\"tmpls\":[" +
         Template(0, word_side, answer + meaning_side + category) + "," +
         Template(1, meaning_side, answer + word_side + category) + "],\"flds\":[" + fields +
         "],\"css\":" + JsonString(kCss) + ",\"latexPre\":" +
         JsonString(
             "\\documentclass[12pt]{article}\n\\special{papersize=3in,5in}\n"
             "\\usepackage[utf8]{inputenc}\n\\usepackage{amssymb,amsmath}\n"
             "\\pagestyle{empty}\n\\setlength{\\parindent}{0in}\n\\begin{document}\n") +
         ",\"latexPost\":" + JsonString("\\end{document}") +
         ",\"latexsvg\":false,\"req\":[[0,\"any\",[0]],[1,\"any\",[2]]],\"tags\":[],\"vers\":[]}}";
}

// Returns a bare `"id":{…}` member without outer braces, so `Decks` can join several inside one
// object.
std::string Deck(std::int64_t id, const std::string& name, std::int64_t mod) {
  return "\"" + Number(id) + "\":{\"id\":" + Number(id) + ",\"mod\":" + Number(mod) +
         ",\"name\":" + JsonString(name) +
         ",\"usn\":-1,\"lrnToday\":[0,0],\"revToday\":[0,0],\"newToday\":[0,0],"
         "\"timeToday\":[0,0],\"collapsed\":false,\"browserCollapsed\":false,\"desc\":\"\","
         "\"dyn\":0,\"conf\":" +
         Number(kDeckConfId) + ",\"extendNew\":0,\"extendRev\":0}";
}

// Always writes deck 1 ("Default") beside the collection's own deck, both stamped with the same
// `mod` in seconds.
std::string Decks(const Collection& c) {
  const std::int64_t mod = c.now_ms / 1000;
  return "{" + Deck(1, "Default", mod) + "," + Deck(c.deck_id, c.deck_name, mod) + "}";
}

// A list of minutes as the deck options hold steps: [1.0,10.0].
std::string Steps(const std::vector<double>& minutes) {
  // An empty list gives "[]".
  std::string list = "[";
  for (std::size_t i = 0; i < minutes.size(); ++i) {
    if (i > 0) list += ',';
    list += JsonNumber(minutes[i]);
  }
  return list + "]";
}

// The deck options, written from the schedule's parameters, whose steps the schedule's `left`
// counts (AnkiSchedule.h).
std::string DeckConfigs(const review::ScheduleParameters& parameters) {
  // The single options group; its learning and relearning delays, new cards per day, maximum
  // interval and desired retention come from `parameters`. The remaining values are fixed.
  return "{\"1\":{\"id\":1,\"mod\":0,\"name\":\"Default\",\"usn\":0,\"maxTaken\":60,"
         "\"autoplay\":true,\"timer\":0,\"replayq\":true,\"dyn\":false,"
         "\"new\":{\"bury\":false,\"delays\":" +
         Steps(parameters.learning_steps) + ",\"initialFactor\":" + Number(kStartingEase) +
         ",\"ints\":[1,4,0],\"order\":1,\"perDay\":" + Number(parameters.new_per_day) +
         "},\"rev\":{\"bury\":false,\"ease4\":1.3,\"ivlFct\":1.0,\"maxIvl\":" +
         Number(parameters.maximum_interval) +
         ",\"perDay\":200,\"hardFactor\":1.2},\"lapse\":{\"delays\":" +
         Steps(parameters.relearning_steps) +
         ",\"leechAction\":1,\"leechFails\":8,\"minInt\":1,\"mult\":0.0},"
         "\"desiredRetention\":" +
         JsonNumber(parameters.desired_retention) + "}}";
}

// `nextPos` is one past the note count (3 notes give 4). `rollover` is written only when it
// differs from `kAnkiDayStartHour`, leaving the default otherwise.
std::string Conf(const Collection& c) {
  const std::string deck = Number(c.deck_id);
  return "{\"activeDecks\":[" + deck + "],\"curDeck\":" + deck +
         ",\"newSpread\":0,\"collapseTime\":1200,\"timeLim\":0,\"estTimes\":true,"
         "\"dueCounts\":true,\"curModel\":" +
         Number(kNoteTypeId) +
         ",\"nextPos\":" + Number(static_cast<std::int64_t>(c.notes.size()) + 1) +
         ",\"sortType\":\"noteFld\",\"sortBackwards\":false,\"addToCur\":true" +
         (c.rollover != kAnkiDayStartHour ? ",\"rollover\":" + Number(c.rollover) : "") + "}";
}

using Db = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;
using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

// On a failed prepare `statement` stays null, so the returned pointer is empty; `Fill` tests for
// that before binding.
Statement Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  return Statement(statement, &sqlite3_finalize);
}

// Binds `values` to the statement's parameters in order, runs it and resets it.
class Binder {
 public:
  explicit Binder(sqlite3_stmt* statement) : statement_(statement) {}
  // `index_` is pre-incremented because SQLite numbers parameters from 1. Values must be streamed
  // in the order of the `?` marks.
  Binder& operator<<(std::int64_t value) {
    sqlite3_bind_int64(statement_, ++index_, value);
    return *this;
  }
  Binder& operator<<(const std::string& text) {
    // `SQLITE_TRANSIENT` makes SQLite copy the text, so temporaries such as `Conf(c)` may die
    // before `Run`.
    sqlite3_bind_text(statement_, ++index_, text.data(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
    return *this;
  }
  // Succeeds only on `SQLITE_DONE`. Resetting and clearing the bindings lets the same statement
  // take the next row; a fresh `Binder` then starts again from parameter 1.
  bool Run() {
    const bool ok = sqlite3_step(statement_) == SQLITE_DONE;
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    return ok;
  }

 private:
  sqlite3_stmt* statement_;
  int index_ = 0;
};

// Space-separated with a space on both ends, as the notes table holds tags: {"a","b"} gives " a b
// ", and no tags gives an empty string.
std::string Tags(const std::vector<std::string>& tags) {
  if (tags.empty()) return {};
  std::string text = " ";
  for (const std::string& tag : tags) text += tag + " ";
  return text;
}

bool Fill(sqlite3* db, const Collection& c) {
  const std::int64_t mod_s = c.now_ms / 1000;
  // The literal 1 is the row id; dty, usn and ls are 0 and tags is '{}'. The eight `?` take crt,
  // mod, scm, ver, conf, models, decks, dconf in that order.
  Statement col = Prepare(db, "INSERT INTO col VALUES (1,?,?,?,?,0,0,0,?,?,?,?,'{}')");
  Statement note = Prepare(db, "INSERT INTO notes VALUES (?,?,?,?,-1,?,?,?,?,0,'')");
  Statement card = Prepare(db, "INSERT INTO cards VALUES (?,?,?,?,?,-1,?,?,?,?,?,?,?,?,0,0,0,?)");
  Statement revlog = Prepare(db, "INSERT INTO revlog VALUES (?,?,-1,?,?,?,?,0,?)");
  // Any failed prepare aborts before anything is inserted.
  if (!col || !note || !card || !revlog) return false;
  // `now_ms` fills both mod and scm.
  if (!(Binder(col.get()) << c.crt << c.now_ms << c.now_ms << std::int64_t{kSchemaVersion}
                          << Conf(c) << Models(c) << Decks(c) << DeckConfigs(c.parameters))
           .Run()) {
    return false;
  }
  for (const NoteRow& n : c.notes) {
    std::string fields = n.fields[0];
    // Joins the fields with the 0x1f separator, so five fields give four separators.
    for (int i = 1; i < kFieldCount; ++i) fields += '\x1f' + n.fields[i];
    // `sort_field` fills sfld, and its checksum fills csum, which `ix_notes_csum` indexes.
    if (!(Binder(note.get()) << n.id << n.guid << kNoteTypeId << mod_s << Tags(n.tags) << fields
                             << n.sort_field << FieldChecksum(n.sort_field))
             .Run()) {
      return false;
    }
  }
  for (const CardRow& r : c.cards) {
    const CardSchedule& s = r.schedule;
    // Fourteen values for fourteen `?`: usn (-1) and odue, odid and flags (0) are literals. Every
    // card goes into the collection's one deck.
    if (!(Binder(card.get()) << r.id << r.note_id << c.deck_id << std::int64_t{r.ord} << mod_s
                             << std::int64_t{s.type} << std::int64_t{s.queue} << s.due
                             << std::int64_t{s.ivl} << std::int64_t{s.factor}
                             << std::int64_t{s.reps} << std::int64_t{s.lapses}
                             << std::int64_t{s.left} << s.data)
             .Run()) {
      return false;
    }
  }
  for (const RevlogRow& r : c.revlog) {
    // Seven values; usn is -1 and the time column is always 0.
    if (!(Binder(revlog.get()) << r.id << r.card_id << std::int64_t{r.ease} << std::int64_t{r.ivl}
                               << std::int64_t{r.last_ivl} << std::int64_t{r.factor}
                               << std::int64_t{r.type})
             .Run()) {
      return false;
    }
  }
  return true;
}

}  // namespace

// Out-of-range indexes give an empty name rather than reading past `kFieldNames`.
std::string FieldName(int field) {
  return field >= 0 && field < kFieldCount ? Utf8(kFieldNames[field]) : std::string();
}

// `bytes` is assigned only on success. `error` may be null, in which case failures are reported
// only through the return value.
bool WriteCollection(const Collection& collection, std::string& bytes, std::string* error) {
  sqlite3* handle = nullptr;
  const int opened =
      sqlite3_open_v2(":memory:", &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Db db(handle, &sqlite3_close);
  const auto failed = [error](const char* why) {
    if (error != nullptr) *error = why;
    return false;
  };
  if (opened != SQLITE_OK) {
    // When open fails with no handle, there is no handle to ask for a message, so the text comes
    // from the result code.
    return failed(handle != nullptr ? sqlite3_errmsg(handle) : sqlite3_errstr(opened));
  }
  // The `&&` chain stops at the first failing step, so `sqlite3_errmsg` below describes that step.
  // An unfinished transaction vanishes with the in-memory database when `db` closes it.
  const bool filled = sqlite3_exec(db.get(), kSchema, nullptr, nullptr, nullptr) == SQLITE_OK &&
                      sqlite3_exec(db.get(), "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK &&
                      Fill(db.get(), collection) &&
                      sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!filled) return failed(sqlite3_errmsg(db.get()));
  sqlite3_int64 size = 0;
  // With flags 0, SQLite returns a fresh copy that must be freed with `sqlite3_free` once it has
  // been copied into `bytes`.
  unsigned char* data = sqlite3_serialize(db.get(), "main", &size, 0);
  if (data == nullptr) return failed(sqlite3_errstr(SQLITE_NOMEM));
  bytes.assign(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size));
  sqlite3_free(data);
  return true;
}

}  // namespace vocabrix::anki
