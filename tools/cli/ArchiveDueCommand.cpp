// archive due INDEX [--at T] [--json]: the words to review at T (default now) in review order:
// the due words, oldest due first, then the review day's new words, as the review window has
// them: the daily number of new words and the hour review days begin (local time) are the
// learner's settings (20 and 4:00 by default; settings/SettingsFile.h), and a word in the review
// state is due from the start of the day its due time falls on. Each as position, word, state and
// due time (UTC seconds; 0 for a new word).
#include <map>
#include <optional>

#include "ArchiveCommon.h"
#include "ReviewCommon.h"
#include "platform/text/Gbk.h"

namespace vocabrix::cli {

int ArchiveDueCommand(CliContext& context, Args args) {
  std::int64_t at = 0;
  if (!ReviewTime(context, at)) return kExitUsage;
  if (!CheckReviewTime(context, at)) return kExitFailure;
  const std::optional<CArchiveStore> made = MakeStore(context);
  if (!made) return kExitFailure;
  const CArchiveStore& store = *made;
  const ReviewSettings chosen = ReadReviewSettings(context);
  review::ReviewSession session(store, chosen.parameters,
                                review::ReviewCalendar(chosen.day_start_hour));
  if (!OpenReview(context, store, args[0], session)) return kExitFailure;
  const std::vector<int> queue = session.Queue(at);
  std::map<int, WordRecord> words;
  if (!ReadWords(context, store, session.archive(), queue, words)) return kExitFailure;

  auto out = context.Writer();
  out->BeginList();
  for (int position : queue) {
    const review::Card& card = session.card(position);
    out->BeginRecord();
    out->Int("position", position);
    out->Gbk("word", FieldText(words[position].word));
    out->Utf8("state", StateName(card.state));
    out->Int("due", card.due);
    out->EndRecord();
  }
  out->EndList();
  out->Finish();
  return kExitOk;
}

}  // namespace vocabrix::cli
