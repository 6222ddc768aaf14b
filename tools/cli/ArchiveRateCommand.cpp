// archive rate INDEX POSITION RATING [--at T] [--json]: stores a review of the word at POSITION
// (from 1) at T (default now) with RATING 1 Again, 2 Hard, 3 Good or 4 Easy, sets the marks the
// review calls for, and prints the word's new card: position, word, state, step, stability,
// difficulty and due time (UTC seconds). A time no review can have, or one before the word's
// last review, is refused.
#include <map>
#include <optional>

#include "ArchiveCommon.h"
#include "ReviewCommon.h"
#include "platform/text/Gbk.h"

namespace vocabrix::cli {

int ArchiveRateCommand(CliContext& context, Args args) {
  std::int64_t at = 0;
  if (!ReviewTime(context, at)) return kExitUsage;
  const std::string& position_text = args[1];
  const std::string& rating_text = args[2];
  int rating = 0;
  if (!ParseInt(rating_text, rating) || !review::IsRating(rating)) {
    return context.Fail("the rating must be 1 (Again), 2 (Hard), 3 (Good) or 4 (Easy), not " +
                        rating_text);
  }
  if (!CheckReviewTime(context, at)) return kExitFailure;
  const std::optional<CArchiveStore> made = MakeStore(context);
  if (!made) return kExitFailure;
  const CArchiveStore& store = *made;
  const ReviewSettings chosen = ReadReviewSettings(context);
  review::ReviewSession session(store, chosen.parameters,
                                review::ReviewCalendar(chosen.day_start_hour));
  if (!OpenReview(context, store, args[0], session)) return kExitFailure;
  int position = 0;
  if (!ParseInt(position_text, position) || position < 1 || position > session.word_count()) {
    return context.Fail("the archive " + session.archive().index_path +
                        " has no word at position " + position_text + " (its words are 1 to " +
                        std::to_string(session.word_count()) + ")");
  }
  const review::Card& before = session.card(position);
  if (before.state != review::CardState::New && at < before.last_review) {
    return context.Fail("the review time " + TimeText(at) +
                        " is before the last review of the word at position " + position_text +
                        ", " + TimeText(before.last_review));
  }
  bool marks_stored = false;
  if (!session.Rate(position, static_cast<review::Rating>(rating), at, &marks_stored)) {
    return context.Fail("cannot store the review in " +
                        CArchiveStore::ReviewLogPath(session.archive().index_path));
  }
  if (!marks_stored) {
    return context.Fail("the review is stored, but not the marks of the word at position " +
                        position_text + " of " + session.archive().index_path);
  }
  std::map<int, WordRecord> words;
  if (!ReadWords(context, store, session.archive(), {position}, words)) return kExitFailure;

  const review::Card& card = session.card(position);
  auto out = context.Writer();
  out->BeginRecord();
  out->Int("position", position);
  out->Gbk("word", FieldText(words[position].word));
  out->Utf8("state", StateName(card.state));
  out->Int("step", card.step);
  out->Real("stability", card.stability);
  out->Real("difficulty", card.difficulty);
  out->Int("due", card.due);
  out->EndRecord();
  out->Finish();
  return kExitOk;
}

}  // namespace vocabrix::cli
