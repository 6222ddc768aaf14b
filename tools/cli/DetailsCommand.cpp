// details ID: one word with its explanation prepared as the details panel shows it.
#include "CliCommand.h"
#include "CliOutput.h"
#include "app/WordText.h"
#include "library/WordQueries.h"
#include "platform/text/Gbk.h"

namespace vocabrix::cli {

int DetailsCommand(CliContext& context, Args args) {
  int id = 0;
  if (!ParseInt(args[0], id)) return kExitUsage;
  if (!context.OpenDictionary()) return kExitFailure;
  WordDetails details;
  if (!FetchDetails(context.db(), id, details)) {
    return context.Fail("no word with id " + std::to_string(id));
  }
  std::string word = GbkToUtf8(FieldText(details.d_word));
  std::string symbol = GbkToUtf8(FieldText(details.d_symbol));
  std::string comment = GbkToUtf8(FieldText(details.d_comment));
  std::string explanation = GbkToUtf8(PrepareExplanation(FieldText(details.d_comment)));
  if (context.json()) {
    JsonWriter(context.out())
        .BeginObject()
        .StringField("d_word", word)
        .StringField("d_symbol", symbol)
        .Field("d_voice", details.d_voice)
        .StringField("d_comment", comment)
        .StringField("explanation", explanation)
        .EndObject()
        .Finish();
  } else {
    WriteTsvLine(context.out(),
                 {word, symbol, std::to_string(details.d_voice), comment, explanation});
  }
  return kExitOk;
}

}  // namespace vocabrix::cli
