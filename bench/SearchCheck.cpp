// search_check PROGRAM_DIR [ECDICT.sqlite]: two checks of the search on the real dictionary
// that are counts, not timings.
//
// Sameness: the explanation index against the LIKE query (FetchSearch) for 6,000 random pieces
// of real explanations (one to six characters from a character of 0x81 or above, each in a
// random category), 1,000 texts that match nothing (pieces reversed) and 1,000 pieces with a
// '%' or '_' put in; every row and field must be the same, in the same order.
// Coverage, given ECDICT's database: of all the inflected forms ECDICT lists for the words of
// the dictionary, the share for which the search (typed as the learner types it) lists the word.
// Prints the figures; exit status 1 when the index differs from LIKE anywhere.
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "EcdictImport.h"
#include "ExplanationPieces.h"
#include "library/WordSearch.h"
#include "platform/text/Gbk.h"

namespace vocabrix {
namespace {

std::string RowsText(const std::vector<WordRow>& rows) {
  std::string text;
  for (const WordRow& row : rows) {
    text += std::to_string(row.d_id) + "|" + std::string(FieldText(row.d_word)) + "|" +
            std::string(FieldText(row.d_symbol)) + "|" + std::to_string(row.d_voice) + "|" +
            std::string(FieldText(row.d_comment)) + "\n";
  }
  return text;
}

int CheckSameness(const DictConnection& db) {
  const auto start = std::chrono::steady_clock::now();
  ExplanationIndex index;
  if (!index.Build(db)) {
    std::fprintf(stderr, "search_check: cannot index the dictionary\n");
    return 1;
  }
  const double build_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("explanation index: built in %.1f ms, %.2f MB\n", build_ms,
              static_cast<double>(index.MemoryBytes()) / (1024 * 1024));

  test::ExplanationPieces pieces_of(db, 20261217);
  std::mt19937& random = pieces_of.random();
  auto piece = [&] { return pieces_of.Piece(6); };

  int compared = 0, differences = 0, empty = 0;
  int pieces = 0, nothing = 0, wildcards = 0;
  auto compare = [&](const std::string& text) {
    const int category = static_cast<int>(random() % kCategoryCount);
    std::vector<WordRow> like, indexed;
    FetchSearch(db, text, category, like);
    index.Search(text, category, indexed);
    ++compared;
    if (like.empty()) ++empty;
    if (RowsText(like) != RowsText(indexed)) {
      if (++differences <= 5) {
        std::printf("  differs: \"%s\" in category %d: LIKE %zu rows, index %zu\n",
                    GbkToUtf8(text).c_str(), category, like.size(), indexed.size());
      }
    }
    return like.empty();
  };
  while (pieces < 6000) {
    compare(piece());
    ++pieces;
  }
  while (nothing < 1000) {
    std::string text = piece();
    std::string reversed = test::ExplanationPieces::Reversed(text);
    if (!IsExplanationSearch(reversed) || reversed == text) continue;
    std::vector<WordRow> rows;
    FetchSearch(db, reversed, 0, rows);
    if (!rows.empty()) continue;
    compare(reversed);
    ++nothing;
  }
  while (wildcards < 1000) {
    std::string text = piece();
    std::vector<std::size_t> cuts;
    for (std::size_t pos = CharLengthAt(text, 0); pos < text.size();
         pos += CharLengthAt(text, pos)) {
      cuts.push_back(pos);
    }
    if (cuts.empty()) continue;
    text.insert(cuts[random() % cuts.size()], random() % 2 ? "%" : "_");
    compare(text);
    ++wildcards;
  }
  std::printf(
      "sameness: %d searches (%d pieces of explanations, %d texts that match nothing, %d with "
      "wildcards; %d found nothing), %d differences\n",
      compared, pieces, nothing, wildcards, empty, differences);
  return differences == 0 ? 0 : 1;
}

void CheckCoverage(const DictConnection& db, const std::string& ecdict_path) {
  std::map<std::string, int> ids;  // the dictionary's words in UTF-8
  QueryTable table;
  table.Run(db, "SELECT d_id, d_word FROM dict");
  for (int r = 0; r < table.rows(); ++r) ids[GbkToUtf8(table.Cell(r, 1))] = table.IntCell(r, 0);

  sqlite3* ecdict = nullptr;
  sqlite3_stmt* rows = nullptr;
  if (sqlite3_open_v2(ecdict_path.c_str(), &ecdict, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(ecdict, "SELECT word, exchange FROM stardict", -1, &rows, nullptr) !=
          SQLITE_OK) {
    std::fprintf(stderr, "search_check: cannot read %s\n", ecdict_path.c_str());
    sqlite3_close(ecdict);
    return;
  }
  WordSearch search(db);
  int forms = 0, found = 0;
  while (sqlite3_step(rows) == SQLITE_ROW) {
    const char* word = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
    const char* exchange = reinterpret_cast<const char*>(sqlite3_column_text(rows, 1));
    auto id = word ? ids.find(word) : ids.end();
    if (id == ids.end() || exchange == nullptr) continue;
    for (const mkdict::ListedForm& listed : mkdict::ListedForms(word, exchange)) {
      ++forms;
      SearchResult result;
      search.Run(Utf8ToGbk(listed.form), 0, result);
      bool listed_word = false;
      for (const FoundWord& found : result.words) {
        listed_word = listed_word || found.row.d_id == id->second;
      }
      if (listed_word) {
        ++found;
      } else if (forms - found <= 5) {
        std::printf("  not found: %s (%c of %s)\n", listed.form.c_str(), listed.kind, word);
      }
    }
  }
  sqlite3_finalize(rows);
  sqlite3_close(ecdict);
  std::printf(
      "forms: %d of the %d forms ECDICT lists for the dictionary's words find it (%.2f %%)\n",
      found, forms, forms ? 100.0 * found / forms : 0.0);
}

}  // namespace
}  // namespace vocabrix

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: search_check PROGRAM_DIR [ECDICT.sqlite]\n");
    return 2;
  }
  vocabrix::DictConnection db;
  const std::string path = std::string(argv[1]) + "/" + vocabrix::kDictionaryFileName;
  if (!vocabrix::OpenDictionary(db, path)) {
    std::fprintf(stderr, "search_check: cannot open %s\n", path.c_str());
    return 1;
  }
  int status = vocabrix::CheckSameness(db);
  if (argc == 3) vocabrix::CheckCoverage(db, argv[2]);
  vocabrix::CloseDictionary(db);
  return status;
}
