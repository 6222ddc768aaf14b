// The search's additions and its explanation index: a spelling suggestion search, the prefix
// search in any case, an explanation search through the index beside the same search through the
// LIKE query, and what building the two indexes costs (time, and the memory the explanation
// index holds).
//
// The dictionary: the real one when VOCABRIX_BENCH_PROGRAM_DIR names a program directory that
// holds it; otherwise a generated one of 25,000 words (with frequencies, without forms).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchDictionary.h"
#include "ExplanationPieces.h"
#include "library/ExplanationIndex.h"
#include "library/SpellingSuggestions.h"
#include "library/WordQueries.h"
#include "platform/text/Gbk.h"

namespace vocabrix::bench {
namespace {

const DictConnection& Dictionary() {
  std::string program_dir;
  return RealOrSharedDictionary(program_dir);
}

// Common misspellings (from Wikipedia's list, as in the tests) and a few typed words that are
// nothing at all.
const char* const kMisspellings[] = {
    "acheive",    "accomodate", "adress",  "arguement", "beleive",     "buisness", "definately",
    "enviroment", "existance",  "foriegn", "goverment", "independant", "knowlege", "libary",
    "neccessary", "occassion",  "recieve", "seperate",  "succesful",   "suprise",  "tommorow",
    "truely",     "untill",     "wierd",   "teh",       "xqzvkw",      "abcdefgh", "qwertyuiop"};

// Pieces of the explanations, one to three characters, the same every run.
const std::vector<std::string>& ExplanationPieces() {
  static const std::vector<std::string> pieces = [] {
    test::ExplanationPieces source(Dictionary(), 29);
    std::vector<std::string> result;
    for (int i = 0; i < 500; ++i) result.push_back(source.Piece(3));
    return result;
  }();
  return pieces;
}

// An index of the dictionary, built on first use (SpellingIndex, ExplanationIndex).
template <typename Index>
const Index& Built() {
  static const Index index = [] {
    Index built;
    built.Build(Dictionary());
    return built;
  }();
  return index;
}

// One suggestion search (category 0, or 2).
void BM_SuggestionSearch(benchmark::State& state) {
  const SpellingIndex& index = Built<SpellingIndex>();
  if (!index.built()) state.SkipWithError("the dictionary has no frequency table");
  const int category = static_cast<int>(state.range(0));
  std::size_t i = 0;
  for (auto _ : state) {
    auto found = index.Suggest(kMisspellings[i++ % std::size(kMisspellings)], category);
    benchmark::DoNotOptimize(found.data());
  }
}
BENCHMARK(BM_SuggestionSearch)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

// The explanation search as the SQL's LIKE scan answers it (FetchSearch) ...
void BM_ExplanationSearchLike(benchmark::State& state) {
  const std::vector<std::string>& pieces = ExplanationPieces();
  const int category = static_cast<int>(state.range(0));
  std::vector<WordRow> rows;
  std::size_t i = 0;
  for (auto _ : state) {
    FetchSearch(Dictionary(), pieces[i++ % pieces.size()], category, rows);
    benchmark::DoNotOptimize(rows.data());
  }
}
BENCHMARK(BM_ExplanationSearchLike)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

// ... and as the index answers it, with the same rows.
void BM_ExplanationSearchIndex(benchmark::State& state) {
  const std::vector<std::string>& pieces = ExplanationPieces();
  const ExplanationIndex& index = Built<ExplanationIndex>();
  const int category = static_cast<int>(state.range(0));
  std::vector<WordRow> rows;
  std::size_t i = 0;
  for (auto _ : state) {
    index.Search(pieces[i++ % pieces.size()], category, rows);
    benchmark::DoNotOptimize(rows.data());
  }
  state.counters["index_MB"] = static_cast<double>(index.MemoryBytes()) / (1024 * 1024);
}
BENCHMARK(BM_ExplanationSearchIndex)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

// The prefix search of a folded text in any case (what "ABANDON" or "asian" adds): it reads the
// whole table, where the prefix search reads a range of its index.
void BM_PrefixSearchAnyCase(benchmark::State& state) {
  const char* const texts[] = {"abandon", "asian", "be", "xqzvkw"};
  std::vector<WordRow> rows;
  std::size_t i = 0;
  for (auto _ : state) {
    FetchPrefixAnyCase(Dictionary(), texts[i++ % std::size(texts)], 0, rows);
    benchmark::DoNotOptimize(rows.data());
  }
}
BENCHMARK(BM_PrefixSearchAnyCase)->Unit(benchmark::kMicrosecond);

// What the first explanation search and the first suggestion pay once.
void BM_BuildExplanationIndex(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    ExplanationIndex index;
    index.Build(Dictionary());
    bytes = index.MemoryBytes();
  }
  state.counters["index_MB"] = static_cast<double>(bytes) / (1024 * 1024);
}
BENCHMARK(BM_BuildExplanationIndex)->Unit(benchmark::kMillisecond);

void BM_BuildSpellingIndex(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    SpellingIndex index;
    index.Build(Dictionary());
    bytes = index.MemoryBytes();
  }
  state.counters["index_MB"] = static_cast<double>(bytes) / (1024 * 1024);
}
BENCHMARK(BM_BuildSpellingIndex)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vocabrix::bench
