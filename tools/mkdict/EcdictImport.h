// Builds the program's dictionary from ECDICT (the MIT-licensed English-Chinese dictionary): the
// word set, the categories, the stored explanation form, GBK text and phonetic bytes.
//
// ECDICT's texts are UTF-8; everything written to the dictionary is GBK (texts) or ASCII
// (transcriptions, see app/Phonetic.h). The rules themselves are listed in tools/README.md.
// BuildDictionary reads the stardict table and writes a new dictionary through DictWriter;
// errors arrive as false with a message, the figures of the run in an ImportReport.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "app/Database.h"

namespace vocabrix::mkdict {

// One row of ECDICT's stardict table (UTF-8 texts; a missing number is 0).
struct EcdictEntry {
  std::string word{};
  std::string phonetic{};
  std::string translation{};  // senses on lines of their own, separated by "\n"
  std::string tag{};          // exam tags separated by spaces: zk gk cet4 cet6 ky toefl gre ielts
  int collins = 0;
  int oxford = 0;
  int frq = 0;
  int bnc = 0;
  std::string exchange{};  // the word's forms: "p:went/d:gone/i:going/3:goes"
};

// One inflected form an entry lists for itself.
struct ListedForm {
  char kind;  // p d i 3 s r t (see DictWriter::CreateSearchTables)
  std::string form;
};

// The forms of ECDICT's exchange field, in its order: the kinds above only (0 and 1, which say
// what the entry is itself a form of, are left out), no empty form, no form that is the word
// itself, none twice.
std::vector<ListedForm> ListedForms(std::string_view word, std::string_view exchange);

// Whether a word belongs to the dictionary: no whitespace, and an exam tag, oxford = 1,
// collins > 0 or frq from 1 to 20000.
bool InWordSet(const EcdictEntry& entry);

// The d_class bits of a word (bit 1 always set).
int CategoryBits(const EcdictEntry& entry);

// ECDICT's translation in the stored form: lines joined with the two characters backslash and n,
// a part-of-speech marker at the start of a line followed by the same two characters, markers
// spelled the program's way (a. -> adj., vt.vi. -> v., ...). UTF-8 in and out.
std::string StoredComment(std::string_view translation);

// What one run did.
struct ImportReport {
  int rows_read = 0;
  int words = 0;
  int per_category[kCategoryCount] = {};
  std::size_t chars_dropped = 0;     // characters of words and explanations GBK lacks
  int transcriptions = 0;            // words with a non-empty transcription
  std::size_t phonetic_dropped = 0;  // transcription characters the table does not know
  int forms = 0;                     // inflected forms stored (form, base, kind)
  int forms_dropped = 0;             // forms GBK cannot write whole
};

// UTF-8 -> GBK, with ECDICT's private-use U+E7AB read as 啰; characters GBK lacks are dropped and
// counted in the report.
std::string ToGbk(std::string_view utf8, ImportReport& report);

// Reads ECDICT at `ecdict_path` and writes the dictionary at `out_path` (replacing it): the word
// set in case-insensitive alphabetical order, d_id 1, 2, 3, ... in that order, d_voice 0; and
// the search's tables: every word's listed forms and its frequency ranks.
bool BuildDictionary(const std::string& ecdict_path, const std::string& out_path,
                     ImportReport& report, std::string& error);

// The report as UTF-8 lines for the terminal.
std::string FormatReport(const ImportReport& report);

}  // namespace vocabrix::mkdict
