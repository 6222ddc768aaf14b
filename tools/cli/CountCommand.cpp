// count CATEGORY: the number of words of a category.
#include "CliCommand.h"
#include "CliOutput.h"
#include "library/WordQueries.h"

namespace vocabrix::cli {

int CountCommand(CliContext& context, Args args) {
  int category = 0;
  if (!ParseCategory(args[0], category)) return kExitUsage;
  if (!context.OpenDictionary()) return kExitFailure;
  int count = CountWords(context.db(), category);
  if (context.json()) {
    JsonWriter(context.out())
        .BeginObject()
        .Field("category", category)
        .Field("count", count)
        .EndObject()
        .Finish();
  } else {
    WriteTsvLine(context.out(), {std::to_string(category), std::to_string(count)});
  }
  return kExitOk;
}

}  // namespace vocabrix::cli
