// Word queries on a generated 25,000-word dictionary: searches, a page, a word's details.
#include <benchmark/benchmark.h>

#include "BenchDictionary.h"
#include "app/WordText.h"
#include "library/WordQueries.h"
#include "platform/text/Gbk.h"

namespace vocabrix::bench {
namespace {

void BM_PrefixSearch(benchmark::State& state) {
  BenchDictionary& dict = SharedDictionary();
  std::vector<WordRow> rows;
  std::size_t i = 0;
  for (auto _ : state) {
    // Each iteration takes the next word, wrapping after the last, so successive iterations search
    // different prefixes.
    const std::string& prefix = dict.words()[i++ % dict.words().size()];
    // The benchmark argument, 0 or 2, is passed as FetchSearch's int argument; rows is reused
    // across iterations and handed to DoNotOptimize so the result is not discarded.
    FetchSearch(dict.db(), prefix, static_cast<int>(state.range(0)), rows);
    benchmark::DoNotOptimize(rows.data());
  }
}
BENCHMARK(BM_PrefixSearch)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_ExplanationSearch(benchmark::State& state) {
  BenchDictionary& dict = SharedDictionary();
  std::vector<WordRow> rows;
  std::size_t i = 0;
  for (auto _ : state) {
    // The same rotation as the prefix search, over the dictionary's pieces.
    const std::string& piece = dict.pieces()[i++ % dict.pieces().size()];
    FetchSearch(dict.db(), piece, static_cast<int>(state.range(0)), rows);
    benchmark::DoNotOptimize(rows.data());
  }
}
BENCHMARK(BM_ExplanationSearch)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

// A page near the start and the last page of category 0 and of category 2 (LIMIT skips rows,
// so the last page costs most).
void BM_Page(benchmark::State& state) {
  BenchDictionary& dict = SharedDictionary();
  int category = static_cast<int>(state.range(0));
  PageState paging;
  // The setup runs once, outside the timed loop: ShowPage fills paging.pages, from which the page
  // to fetch is picked.
  SelectCategory(paging, category);
  ShowPage(dict.db(), paging);
  // The second argument 0 picks page 1; any other picks pages - 1, so with 5 pages it fetches page
  // 4.
  int page = state.range(1) == 0 ? 1 : paging.pages - 1;
  std::vector<WordRow> rows;
  for (auto _ : state) {
    FetchPage(dict.db(), category, page, rows);
    benchmark::DoNotOptimize(rows.data());
  }
}
BENCHMARK(BM_Page)->Args({0, 0})->Args({0, 1})->Args({2, 0})->Args({2, 1})->Unit(
    benchmark::kMicrosecond);

void BM_CountAndFirstPage(benchmark::State& state) {
  BenchDictionary& dict = SharedDictionary();
  for (auto _ : state) {
    // A fresh PageState each iteration, so the selection and ShowPage are timed together, unlike
    // in BM_Page.
    PageState paging;
    SelectCategory(paging, static_cast<int>(state.range(0)));
    PageResult result = ShowPage(dict.db(), paging);
    benchmark::DoNotOptimize(result.rows.data());
  }
}
BENCHMARK(BM_CountAndFirstPage)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_DetailsAndExplanation(benchmark::State& state) {
  BenchDictionary& dict = SharedDictionary();
  WordDetails details;
  int id = 1;
  for (auto _ : state) {
    FetchDetails(dict.db(), id, details);
    std::string text = PrepareExplanation(FieldText(details.d_comment));
    benchmark::DoNotOptimize(text.data());
    // Keeps id within 1 to 25000: from 1 the next is 7921, and from 20000 it is 27919 % 25000 + 1
    // = 2920.
    id = (id + 7919) % 25000 + 1;
  }
}
BENCHMARK(BM_DetailsAndExplanation)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vocabrix::bench
