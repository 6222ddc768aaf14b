// search TEXT [CATEGORY]: at most 100 words by English prefix or by a piece of the Chinese
// explanation, as the search box finds them, with what the search box adds, in its order: the
// words an inflected form belongs to (each with its relation, "went: go 的过去式"; JSON gives the
// form and its kind letters), or, when nothing is found, spelling suggestions under the line
// "没有找到，您要找的是不是：" (JSON: {"message": ..., "suggestions": [...]}). A text that
// finds nothing at all, not even a suggestion, is told on stderr with exit status 1 and nothing
// on stdout, as a word id that names no word is.
#include "CliCommand.h"
#include "CliOutput.h"
#include "library/WordSearch.h"
#include "platform/text/Gbk.h"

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
  // One search: the explanation search's SQL scan is quicker than building the index for it.
  WordSearch search(context.db(), {.explanation_index = false});
  SearchResult result;
  if (!search.Run(text, category, result)) return context.Fail("the search query failed");
  if (result.words.empty()) {
    return context.Fail(
        "no word found for " + args[0] +
        (category != 0 ? " in category " + std::to_string(category) : std::string()));
  }
  auto out = context.Writer();
  if (result.suggesting()) {
    out->BeginRecord();
    out->Gbk("message", kSuggestionStatus);
    out->BeginList("suggestions");
    for (const FoundWord& found : result.words) {
      out->BeginRecord();
      WriteWordFields(*out, found.row);
      out->EndRecord();
    }
    out->EndList();
    out->EndRecord();
  } else {
    out->BeginList();
    for (const FoundWord& found : result.words) {
      out->BeginRecord();
      WriteWordFields(*out, found.row);
      if (found.source == FoundWord::Source::kForm) {
        out->Gbk("relation", RelationText(found));
        out->ScriptGbk("form", found.form);
        out->ScriptGbk("kind", found.kinds);
      }
      out->EndRecord();
    }
    out->EndList();
  }
  out->Finish();
  return kExitOk;
}

}  // namespace vocabrix::cli
