// search TEXT [CATEGORY]: at most 100 words by English prefix or by a piece of the Chinese
// explanation, as the search box finds them.
#include "CliCommand.h"
#include "CliOutput.h"
#include "library/WordQueries.h"

namespace vocabrix::cli {

int SearchCommand(CliContext& context, Args args) {
  int category = 0;
  if (args.size() > 1 && !ParseCategory(args[1], category)) return kExitUsage;
  std::string text;
  if (!ArgumentToGbk(args[0], text)) {
    return context.BadArgument(
        "the search text holds characters GBK cannot write, or is not UTF-8");
  }
  if (!context.OpenDictionary()) return kExitFailure;
  std::vector<WordRow> rows;
  if (!FetchSearch(context.db(), text, category, rows)) {
    return context.Fail("the search query failed");
  }
  auto out = context.Writer();
  WriteWordRows(*out, rows);
  out->Finish();
  return kExitOk;
}

}  // namespace vocabrix::cli
