// Builds the program's dictionary from ECDICT (the MIT-licensed English-Chinese dictionary): the
// word set, the categories, the stored explanation form, GBK text and phonetic bytes; and merges
// WordNet's exception lists (irregular forms: "were be", "mice mouse") into the inflected forms.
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
  char kind;  // p d i 3 s r t f (see DictWriter::CreateSearchTables)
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

// WordNet's exception lists, one per part of speech, in the order they are merged.
enum class ExceptionPart { kNoun, kVerb, kAdjective, kAdverb };
inline constexpr int kExceptionParts = 4;
// The list's file name in WordNet's dictionary folder ("noun.exc").
const char* ExceptionFileName(ExceptionPart part);

// One pair of an exception list: an irregular form and the word it is a form of.
struct ExceptionPair {
  std::string form;
  std::string base;
};

// The pairs of an exception list's text: a line "form base [base ...]" gives a pair for each base
// other than the form itself ("axes axis axe" two, "after after" none), in the list's order.
std::vector<ExceptionPair> ExceptionPairs(std::string_view text);

// The kind of form (see ListedForm) an exception of `part` is. A noun's is a plural; a verb's is
// its -ing form when it ends so, otherwise f (past tense or participle, "am" or "are": WordNet does
// not say which); an adjective's or adverb's is a superlative ending in "est", a comparative
// ending in "er", otherwise f.
char ExceptionKind(ExceptionPart part, std::string_view form);

// What the merge did with one exception list.
struct ExceptionFigures {
  int pairs = 0;          // pairs read
  int headword_base = 0;  // pairs whose base is a word of the dictionary (exactly, case and all)
  int ecdict_had = 0;     // of those, pairs ECDICT's exchange field already lists (any kind)
  int repeated = 0;       // of those, pairs this or an earlier list gave before
  int added = 0;          // of those, pairs stored
  int gbk_dropped = 0;    // forms GBK cannot write whole (not stored)
};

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
  bool exceptions_merged = false;    // WordNet's exception lists were given
  ExceptionFigures exceptions[kExceptionParts] = {};
};

// UTF-8 -> GBK, with ECDICT's private-use U+E7AB read as 啰; characters GBK lacks are dropped and
// counted in the report.
std::string ToGbk(std::string_view utf8, ImportReport& report);

// Reads ECDICT at `ecdict_path` and writes the dictionary at `out_path` (replacing it): the word
// set in case-insensitive alphabetical order, d_id 1, 2, 3, ... in that order, d_voice 0; and
// the search's tables: every word's listed forms and its frequency ranks. With `wordnet_dir`
// (WordNet's dictionary folder holding the four exception lists; empty: none), the exception
// pairs whose base is a word of the dictionary and that ECDICT does not list follow ECDICT's
// forms, each pair once. A list that cannot be read fails the run before anything is written.
bool BuildDictionary(const std::string& ecdict_path, const std::string& out_path,
                     ImportReport& report, std::string& error, const std::string& wordnet_dir = {});

// The report as UTF-8 lines for the terminal.
std::string FormatReport(const ImportReport& report);

}  // namespace vocabrix::mkdict
