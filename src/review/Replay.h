// The one replay of an archive's review log: the log's entries in, in its order; each word's
// card and each review's card before and after it out, through a visitor. The review session
// (its cards, the day's counts and the chart's) and the Anki export (its cards and its revlog)
// both derive what they show from it, so they cannot disagree.
//
// The rules: an entry naming no word of the archive (a position beyond its words) changes no
// card and is told as skipped. A review dated before its word's last review (two writers rating
// the same word, a clock put back) counts at that last review's time, so that a word's schedule
// never goes back in time: the card after it has that time as its last review, while the entry
// keeps its own time (the day it is counted on).
//
// A LogReplay holds each word's card and nothing of the log, so a log of any length replays in
// the memory of its words. It is a plain value used by one thread at a time; ReplayReviewLog
// reads on the calling thread, and its errors arrive as ReadReviewLog's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "review/Fsrs.h"
#include "review/ReviewLog.h"

namespace vocabrix::review {

class ReplayVisitor {
 public:
  virtual ~ReplayVisitor() = default;
  // A review of the word at entry.position, `before` and `after` being its card then.
  virtual void Reviewed(const ReviewEntry& entry, const Card& before, const Card& after) = 0;
  // An entry naming no word of the archive.
  virtual void Skipped(const ReviewEntry& entry) = 0;
};

class LogReplay {
 public:
  LogReplay(int word_count, Scheduler scheduler);

  // Every word new again, `word_count` of them.
  void Reset(int word_count);
  // Replays the next entry of the log.
  void Replay(const ReviewEntry& entry, ReplayVisitor& visitor);

  const Scheduler& scheduler() const { return scheduler_; }
  int word_count() const { return static_cast<int>(cards_.size()); }
  // The card of the word at `position` (1 to word_count()) after the entries replayed.
  const Card& card(int position) const { return cards_[static_cast<std::size_t>(position - 1)]; }

 private:
  Scheduler scheduler_;
  std::vector<Card> cards_;
};

// Reads the log at `path` from the offset `from` on, as ReadReviewLog does, replaying each
// record that checks through `replay` as it comes. False as ReadReviewLog; the records before
// the failure have been replayed.
bool ReplayReviewLog(const std::string& path, std::uint64_t from, LogReplay& replay,
                     ReplayVisitor& visitor, ReviewLogRead& read);

}  // namespace vocabrix::review
