/*
 * Replays a review log entry by entry into each word's card and reports every entry to a visitor,
 * as reviewed with its card before and after, or as skipped.
 */
#include "review/Replay.h"

#include <algorithm>
#include <utility>

namespace vocabrix::review {

LogReplay::LogReplay(int word_count, Scheduler scheduler) : scheduler_(std::move(scheduler)) {
  Reset(word_count);
}

void LogReplay::Reset(int word_count) {
  cards_.assign(static_cast<std::size_t>(std::max(word_count, 0)), Card());
}

void LogReplay::Replay(const ReviewEntry& entry, ReplayVisitor& visitor) {
  if (entry.position < 1 || entry.position > word_count()) {
    visitor.Skipped(entry);
    return;
  }
  Card& card = cards_[static_cast<std::size_t>(entry.position - 1)];
  const Card before = card;
  // A new card has no last review, so it takes the entry's own time; any other card is counted no
  // earlier than its last review. For example, last review at 1000 and an entry at 900 give a
  // review counted at 1000.
  const std::int64_t counted_at =
      before.state == CardState::New ? entry.time : std::max(entry.time, before.last_review);
  card = scheduler_.Next(before, counted_at, entry.rating);
  visitor.Reviewed(entry, before, card);
}

bool ReplayReviewLog(const std::string& path, std::uint64_t from, LogReplay& replay,
                     ReplayVisitor& visitor, ReviewLogRead& read) {
  return ReadReviewLog(
      path, from, [&](const ReviewEntry& entry) { replay.Replay(entry, visitor); }, read);
}

}  // namespace vocabrix::review
