// details ID: one word, its explanation laid out as the details panel shows it (with the
// panel's markup in JSON).
#include "CliCommand.h"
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
  auto out = context.Writer();
  out->BeginRecord();
  out->Gbk("d_word", FieldText(details.d_word));
  out->Phonetic("d_symbol", FieldText(details.d_symbol));
  out->Int("d_voice", details.d_voice);
  out->Explanation("d_comment", FieldText(details.d_comment));
  out->Markup("explanation", PrepareExplanation(FieldText(details.d_comment)));
  out->EndRecord();
  out->Finish();
  return kExitOk;
}

}  // namespace vocabrix::cli
