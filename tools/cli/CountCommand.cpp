// count CATEGORY: the number of words of a category.
#include "CliCommand.h"
#include "library/WordQueries.h"

namespace vocabrix::cli {

int CountCommand(CliContext& context, Args args) {
  int category = 0;
  if (!ParseCategory(args[0], category)) return kExitUsage;
  if (!context.OpenDictionary()) return kExitFailure;
  int count = CountWords(context.db(), category);
  auto out = context.Writer();
  out->BeginRecord();
  out->Int("category", category);
  out->Int("count", count);
  out->EndRecord();
  out->Finish();
  return kExitOk;
}

}  // namespace vocabrix::cli
