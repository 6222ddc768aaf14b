// count CATEGORY: the number of words of a category. A count that cannot be taken (no word
// table, damaged pages) is a failure, never 0.
#include <optional>

#include "CliCommand.h"
#include "library/WordQueries.h"

namespace vocabrix::cli {

int CountCommand(CliContext& context, Args args) {
  int category = 0;
  if (!ParseCategory(args[0], category)) return kExitUsage;
  if (!context.OpenDictionary()) return kExitFailure;
  std::optional<int> count = CountWordsChecked(context.db(), category);
  if (!count) return context.Fail("cannot count the words: the dictionary's word table is damaged");
  auto out = context.Writer();
  out->BeginRecord();
  out->Int("category", category);
  out->Int("count", *count);
  out->EndRecord();
  out->Finish();
  return kExitOk;
}

}  // namespace vocabrix::cli
