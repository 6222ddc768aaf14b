/*
 * Turns an ECDICT SQLite database, plus optional WordNet exception lists, into a dictionary in the
 * program's GBK schema. BuildDictionary reads the stardict rows in case-insensitive order, keeps
 * those InWordSet accepts and numbers them from 1. For each, it converts the word, transcription
 * and translation, then writes its dict row, frequency row and listed forms through one
 * DictWriter. Along the way it fills ids and ecdict_forms, both keyed in UTF-8, which
 * MergeExceptions uses to add only new WordNet pairs before Finish commits. An ImportReport counts
 * every outcome, and FormatReport turns it into text.
 */
#include "EcdictImport.h"

#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <utility>

#include "DictWriter.h"
#include "app/Phonetic.h"
#include "platform/text/Gbk.h"

namespace vocabrix::mkdict {
namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Only whole space-separated tags match, so "cet" never matches "cet4". For "cet4 cet6", the first
// pass compares "cet4", and the second, with no space left, compares "cet6".
bool HasTag(std::string_view tags, std::string_view wanted) {
  while (!tags.empty()) {
    std::size_t end = tags.find(' ');
    if (tags.substr(0, end) == wanted) return true;
    if (end == std::string_view::npos) break;
    tags.remove_prefix(end + 1);
  }
  return false;
}

bool Contains(std::string_view text, std::string_view piece) {
  return text.find(piece) != std::string_view::npos;
}

// Part-of-speech markers as ECDICT writes them at the start of a sense, and as the program
// stores them. A spelling that begins another one comes after it ("vt.vi." before "vt.").
struct PosMarker {
  std::string_view source;
  std::string_view stored;
};
constexpr PosMarker kPosMarkers[] = {
    {"vt.& vi.", "v."}, {"vi.& vt.", "v."}, {"vt.&vi.", "v."},   {"vi.&vt.", "v."},
    {"vt.vi.", "v."},   {"vi.vt.", "v."},   {"interj.", "int."}, {"abbr.", "abbr."},
    {"pron.", "pron."}, {"prep.", "prep."}, {"adj.", "adj."},    {"adv.", "adv."},
    {"aux.", "aux."},   {"art.", "art."},   {"int.", "int."},    {"ad.", "adv."},
    {"vt.", "vt."},     {"vi.", "vi."},     {"a.", "adj."},      {"n.", "n."},
    {"v.", "v."},
};

// The marker a sense line starts with, or null. A marker must not run on into a letter, so
// "a.m." is no marker.
const PosMarker* LeadingMarker(std::string_view line) {
  // The first table entry that matches wins. For "n. apple" the rest starts with a space, so n. is
  // returned. For "a.m. morning", a. runs into m, so the scan goes on and nothing else matches.
  for (const PosMarker& marker : kPosMarkers) {
    if (line.substr(0, marker.source.size()) != marker.source) continue;
    std::string_view rest = line.substr(marker.source.size());
    if (rest.empty() || !IsAsciiLetter(rest.front())) return &marker;
  }
  return nullptr;
}

constexpr std::string_view kStoredBreak = "\\n";

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const unsigned char* text = sqlite3_column_text(statement, column);
  return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

// Index i of the exception lists, of report.exceptions and of the file names all follow this
// order.
constexpr ExceptionPart kExceptionPartOrder[kExceptionParts] = {
    ExceptionPart::kNoun, ExceptionPart::kVerb, ExceptionPart::kAdjective, ExceptionPart::kAdverb};

bool ReadTextFile(const std::string& path, std::string& text) {
  // Binary mode keeps the bytes unchanged. Reaching the end sets eof and fail, so only bad()
  // counts as a read error.
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// A form and the d_id of its word.
using FormKey = std::pair<std::string, int>;

// Stores the pairs of WordNet's lists whose base is in `ids` and that neither ECDICT (`ecdict`)
// nor an earlier pair gave, counting what became of each.
bool MergeExceptions(const std::string (&lists)[kExceptionParts],
                     const std::map<std::string, int>& ids, const std::set<FormKey>& ecdict,
                     DictWriter& writer, ImportReport& report) {
  // Holds every key this function added, across all four lists. A form given twice for one base is
  // therefore stored once and counted as repeated.
  std::set<FormKey> merged;
  for (int i = 0; i < kExceptionParts; ++i) {
    ExceptionFigures& figures = report.exceptions[i];
    for (const ExceptionPair& pair : ExceptionPairs(lists[i])) {
      ++figures.pairs;
      auto base = ids.find(pair.base);
      // The checks run in this order, so headword_base counts every pair with a known base, and
      // each later figure counts only pairs that passed the earlier checks.
      if (base == ids.end()) continue;
      ++figures.headword_base;
      FormKey key{pair.form, base->second};
      if (ecdict.count(key) != 0) {
        ++figures.ecdict_had;
        continue;
      }
      if (!merged.insert(key).second) {
        ++figures.repeated;
        continue;
      }
      std::size_t dropped = 0;
      // The key is compared in UTF-8 before converting. A form that loses even one character to
      // GBK is skipped whole rather than stored shortened.
      std::string form = Utf8ToGbk(pair.form, &dropped);
      if (dropped > 0 || form.empty()) {
        ++figures.gbk_dropped;
        continue;
      }
      // The kind is read from the UTF-8 form. A writer failure returns at once, leaving this
      // list's figures partly counted.
      if (!writer.AddForm(form, base->second, ExceptionKind(kExceptionPartOrder[i], pair.form))) {
        return false;
      }
      ++figures.added;
    }
  }
  return true;
}

}  // namespace

const char* ExceptionFileName(ExceptionPart part) {
  constexpr const char* kNames[kExceptionParts] = {"noun.exc", "verb.exc", "adj.exc", "adv.exc"};
  return kNames[static_cast<int>(part)];
}

std::vector<ExceptionPair> ExceptionPairs(std::string_view text) {
  std::vector<ExceptionPair> pairs;
  // Each line pairs its first field with every later field that differs from it: "a b a c" gives
  // {a, b} and {a, c}, and a one-field line gives none. The last line needs no newline, and
  // IsSpace treats a carriage return as a separator.
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    std::vector<std::string> fields;
    while (!(line = Trim(line)).empty()) {
      std::size_t field_end = 0;
      while (field_end < line.size() && !IsSpace(line[field_end])) ++field_end;
      std::string field(line.substr(0, field_end));
      // WordNet writes the spaces of a collocation as underscores.
      for (char& c : field) {
        if (c == '_') c = ' ';
      }
      fields.push_back(std::move(field));
      line.remove_prefix(field_end);
    }
    for (std::size_t i = 1; i < fields.size(); ++i) {
      if (fields[i] != fields[0]) pairs.push_back({fields[0], fields[i]});
    }
  }
  return pairs;
}

// Nouns always give s. Verbs only set -ing forms apart, and every other verb form gives f.
// Adjectives and adverbs test "est" before "er": "best" gives t, "better" gives r, "worse" gives
// f.
char ExceptionKind(ExceptionPart part, std::string_view form) {
  switch (part) {
    case ExceptionPart::kNoun:
      return 's';
    case ExceptionPart::kVerb:
      return form.ends_with("ing") ? 'i' : 'f';
    case ExceptionPart::kAdjective:
    case ExceptionPart::kAdverb:
      return form.ends_with("est") ? 't' : form.ends_with("er") ? 'r' : 'f';
  }
  return 'f';
}

std::vector<ListedForm> ListedForms(std::string_view word, std::string_view exchange) {
  // Items whose kind is outside these seven letters are skipped. For go, "p:went/d:gone/0:go/1:p"
  // keeps only p and d.
  constexpr std::string_view kKinds = "pdi3srt";
  std::vector<ListedForm> forms;
  while (!exchange.empty()) {
    std::size_t end = exchange.find('/');
    std::string_view item = exchange.substr(0, end);
    exchange.remove_prefix(end == std::string_view::npos ? exchange.size() : end + 1);
    if (item.size() < 3 || item[1] != ':' || kKinds.find(item[0]) == std::string_view::npos) {
      continue;
    }
    std::string_view form = Trim(item.substr(2));
    // A form equal to the word itself is dropped, as is an item with only spaces after its colon.
    if (form.empty() || form == word) continue;
    ListedForm listed{item[0], std::string(form)};
    bool seen = false;
    for (const ListedForm& other : forms) {
      seen = seen || (other.kind == listed.kind && other.form == listed.form);
    }
    // Only an identical kind and form counts as a repeat, so "p:learnt/d:learnt" keeps both
    // entries.
    if (!seen) forms.push_back(std::move(listed));
  }
  return forms;
}

bool InWordSet(const EcdictEntry& entry) {
  if (entry.word.empty()) return false;
  for (char c : entry.word) {
    if (IsSpace(c)) return false;
  }
  // Words containing whitespace are excluded. The rest need a tag, oxford of 1, collins above 0 or
  // a frq from 1 to 20000, so a word with frq 0 and none of the others is left out.
  return !Trim(entry.tag).empty() || entry.oxford == 1 || entry.collins > 0 ||
         (entry.frq >= 1 && entry.frq <= 20000);
}

int CategoryBits(const EcdictEntry& entry) {
  // Bit 0 is set for every word. gk and zk share bit 1, and bit 10 needs collins of 3 or more or
  // oxford of 1.
  int bits = CategoryBit(0);
  if (HasTag(entry.tag, "gk") || HasTag(entry.tag, "zk")) bits |= CategoryBit(1);
  if (HasTag(entry.tag, "cet4")) bits |= CategoryBit(2);
  if (HasTag(entry.tag, "cet6")) bits |= CategoryBit(3);
  if (HasTag(entry.tag, "ky")) bits |= CategoryBit(4);
  if (HasTag(entry.tag, "toefl")) bits |= CategoryBit(5);
  if (HasTag(entry.tag, "gre")) bits |= CategoryBit(6);
  if (HasTag(entry.tag, "ielts")) bits |= CategoryBit(7);
  // ECDICT's texts are UTF-8, so the field marks are written as UTF-8 bytes (a plain literal
  // would be compiled to GBK).
  const std::string_view t = entry.translation;
  if (Contains(t, "[\xE5\x8C\xBB]" /* [医] */)) bits |= CategoryBit(8);
  if (Contains(t, "[\xE7\xBB\x8F]" /* [经] */) || Contains(t, "[\xE8\xB4\xB8]" /* [贸] */) ||
      Contains(t, "[\xE5\x95\x86]" /* [商] */)) {
    bits |= CategoryBit(9);
  }
  if (entry.collins >= 3 || entry.oxford == 1) bits |= CategoryBit(10);
  return bits;
}

std::string StoredComment(std::string_view translation) {
  std::string out;
  // Blank lines are dropped and the rest are joined with kStoredBreak. "n. apple\nvt. to eat"
  // becomes n., break, apple, break, vt., break, to eat. A line that is only a marker ends in a
  // break of its own.
  while (!translation.empty()) {
    std::size_t end = translation.find('\n');
    std::string_view line = Trim(translation.substr(0, end));
    translation.remove_prefix(end == std::string_view::npos ? translation.size() : end + 1);
    if (line.empty()) continue;
    if (!out.empty()) out += kStoredBreak;
    if (const PosMarker* marker = LeadingMarker(line)) {
      out += marker->stored;
      out += kStoredBreak;
      line = Trim(line.substr(marker->source.size()));
    }
    out += line;
  }
  return out;
}

std::string ToGbk(std::string_view utf8, ImportReport& report) {
  // ECDICT writes 啰 with the private-use code U+E7AB, which GBK lacks.
  constexpr std::string_view kPrivateLuo = "\xEE\x9E\xAB";
  constexpr std::string_view kLuo = "\xE5\x95\xB0";  // U+5570 啰
  std::string text(utf8);
  // The search resumes past the inserted text; both sequences are three bytes long, so the offsets
  // stay in step.
  for (std::size_t at = text.find(kPrivateLuo); at != std::string::npos;
       at = text.find(kPrivateLuo, at + kLuo.size())) {
    text.replace(at, kPrivateLuo.size(), kLuo);
  }
  // Characters GBK lacks are dropped and added to report.chars_dropped, for words and comments
  // alike.
  return Utf8ToGbk(text, &report.chars_dropped);
}

bool BuildDictionary(const std::string& ecdict_path, const std::string& out_path,
                     ImportReport& report, std::string& error, const std::string& wordnet_dir) {
  std::string exception_lists[kExceptionParts];
  // The WordNet files are read before Create removes the output, so a missing list fails without
  // touching an existing file.
  if (!wordnet_dir.empty()) {
    for (int i = 0; i < kExceptionParts; ++i) {
      const std::string path = wordnet_dir + "/" + ExceptionFileName(kExceptionPartOrder[i]);
      if (!ReadTextFile(path, exception_lists[i])) {
        error = "cannot read " + path;
        return false;
      }
    }
    report.exceptions_merged = true;
  }

  sqlite3* source = nullptr;
  if (sqlite3_open_v2(ecdict_path.c_str(), &source, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    error = "cannot open " + ecdict_path + ": " + sqlite3_errmsg(source);
    sqlite3_close(source);
    return false;
  }
  sqlite3_stmt* rows = nullptr;
  // d_ids follow this order, comparing case-insensitively first and then by bytes. So May precedes
  // may, and both precede mayor.
  if (sqlite3_prepare_v2(source,
                         "SELECT word, phonetic, translation, tag, collins, oxford, frq, bnc,"
                         " exchange FROM stardict ORDER BY word COLLATE NOCASE, word",
                         -1, &rows, nullptr) != SQLITE_OK) {
    error = ecdict_path + ": " + sqlite3_errmsg(source);
    sqlite3_close(source);
    return false;
  }

  DictWriter writer;
  bool ok = writer.Create(out_path) && writer.CreateSearchTables();
  std::map<std::string, int> ids;  // the words (UTF-8) and their d_id
  std::set<FormKey> ecdict_forms;  // the forms stored from ECDICT (UTF-8)
  int step = SQLITE_ROW;
  // The loop stops at the first writer failure. step keeps the last result, so a source read error
  // can be told apart from a normal end.
  while (ok && (step = sqlite3_step(rows)) == SQLITE_ROW) {
    ++report.rows_read;
    EcdictEntry entry{
        ColumnText(rows, 0),         ColumnText(rows, 1),         ColumnText(rows, 2),
        ColumnText(rows, 3),         sqlite3_column_int(rows, 4), sqlite3_column_int(rows, 5),
        sqlite3_column_int(rows, 6), sqlite3_column_int(rows, 7), ColumnText(rows, 8)};
    if (!InWordSet(entry)) continue;
    DictWord word;
    word.d_word = ToGbk(entry.word, report);
    // A word that keeps no character in GBK is skipped before it takes an id, so d_ids stay
    // consecutive.
    if (word.d_word.empty()) continue;
    // The first kept word gets d_id 1, and d_id always equals the number of words kept so far.
    word.d_id = ++report.words;
    word.d_symbol = PhoneticFromIpa(entry.phonetic, &report.phonetic_dropped);
    if (!word.d_symbol.empty()) ++report.transcriptions;
    word.d_comment = ToGbk(StoredComment(entry.translation), report);
    word.d_class = CategoryBits(entry);
    for (int id = 0; id < kCategoryCount; ++id) {
      if (word.d_class & CategoryBit(id)) ++report.per_category[id];
    }
    // Every stored word gets a frequency row, with 0 where the source column holds no rank.
    ok = writer.AddWord(word) && writer.SetFrequency(word.d_id, entry.frq, entry.bnc);
    // Keyed by the UTF-8 word so WordNet's bases can be looked up directly. emplace keeps the
    // first d_id of an exact duplicate.
    ids.emplace(entry.word, word.d_id);
    for (const ListedForm& listed : ListedForms(entry.word, entry.exchange)) {
      std::size_t dropped = 0;
      std::string form = Utf8ToGbk(listed.form, &dropped);
      if (dropped > 0 || form.empty()) {
        ++report.forms_dropped;
        continue;
      }
      ok = ok && writer.AddForm(form, word.d_id, listed.kind);
      // Recorded in UTF-8 under the same d_id, matching the keys MergeExceptions builds.
      ecdict_forms.emplace(listed.form, word.d_id);
      ++report.forms;
    }
  }
  // Only a source error is written here; a writer failure leaves error empty so the writer's
  // message is used below.
  if (ok && step != SQLITE_DONE) error = ecdict_path + ": " + sqlite3_errmsg(source);
  ok = ok && step == SQLITE_DONE;
  sqlite3_finalize(rows);
  sqlite3_close(source);
  if (ok) ok = MergeExceptions(exception_lists, ids, ecdict_forms, writer, report);
  if (ok) ok = writer.Finish();
  if (!ok && error.empty()) error = out_path + ": " + writer.error();
  return ok;
}

std::string FormatReport(const ImportReport& report) {
  std::string out = "words: " + std::to_string(report.words) + " (of " +
                    std::to_string(report.rows_read) + " ECDICT rows)\n";
  for (int id = 0; id < kCategoryCount; ++id) {
    // Each category gets one line: its bit value, its name converted from GBK, and its word count.
    out += "  " + std::to_string(CategoryBit(id)) + " " + GbkToUtf8(Categories[id].name) + ": " +
           std::to_string(report.per_category[id]) + "\n";
  }
  out += "characters GBK lacks (dropped): " + std::to_string(report.chars_dropped) + "\n";
  out += "transcriptions mapped: " + std::to_string(report.transcriptions) +
         " (characters dropped: " + std::to_string(report.phonetic_dropped) + ")\n";
  out += "inflected forms stored: " + std::to_string(report.forms) +
         " (GBK cannot write: " + std::to_string(report.forms_dropped) + ")\n";
  // The WordNet section appears only when the lists were read, and the repeated and GBK counts
  // only when nonzero.
  if (report.exceptions_merged) {
    out += "WordNet's irregular forms:\n";
    for (int i = 0; i < kExceptionParts; ++i) {
      const ExceptionFigures& f = report.exceptions[i];
      out += "  " + std::string(ExceptionFileName(kExceptionPartOrder[i])) + ": " +
             std::to_string(f.pairs) + " pairs, " + std::to_string(f.headword_base) +
             " with a word of the dictionary as base: " + std::to_string(f.ecdict_had) +
             " ECDICT lists, " + std::to_string(f.added) + " added";
      if (f.repeated > 0) out += ", " + std::to_string(f.repeated) + " repeated";
      if (f.gbk_dropped > 0) out += ", " + std::to_string(f.gbk_dropped) + " GBK cannot write";
      out += "\n";
    }
  }
  return out;
}

}  // namespace vocabrix::mkdict
