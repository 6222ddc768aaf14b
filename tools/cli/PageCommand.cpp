// page CATEGORY PAGE: one page of ten words of a category, PAGE counted from 1.
#include "CliCommand.h"
#include "CliOutput.h"
#include "library/WordQueries.h"

namespace vocabrix::cli {

int PageCommand(CliContext& context, Args args) {
  int category = 0;
  int page = 0;
  if (!ParseCategory(args[0], category) || !ParseInt(args[1], page) || page < 1) {
    return kExitUsage;
  }
  if (!context.OpenDictionary()) return kExitFailure;
  std::vector<WordRow> rows;
  if (!FetchPage(context.db(), category, page - 1, rows)) {
    return context.Fail("the page query failed");
  }
  auto out = context.Writer();
  WriteWordRows(*out, rows);
  out->Finish();
  return kExitOk;
}

}  // namespace vocabrix::cli
