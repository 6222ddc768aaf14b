// The review of one study archive, without display: what the review window and vocabrix-cli
// work on. It derives every word's card from the archive's review log when it opens, gives the
// words to review in order (the due words, oldest due first, then new words in the archive's
// order up to a daily limit), the cards each rating would give (for the buttons' intervals),
// stores a rating (the log first, then the marks), and counts the day's progress, the
// retention and the reviews and due words per day for the chart.
//
// The marks follow the reviews by this rule: Again sets the hard mark and takes back the
// learned mark; Good or Easy given to a word in the review state (one that has left its
// learning steps) sets the learned mark. Nothing else changes a mark, so marks set by hand in
// the study view stay until a review changes them. The marks are stored through the archive
// store after the review is in the log: a process killed between the two keeps the review and
// misses that mark.
//
// Days are the learner's local days, from midnight to midnight. The session keeps its own copy
// of the archive (with the counts the marks move) and a reference to the store, which must
// outlive it. Only one thread uses it (opening a long log derives the cards on helper threads
// of its own, done before Open returns). Errors arrive as false, with errno telling why.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "review/Fsrs.h"
#include "review/ReviewLog.h"
#include "study/ArchiveStore.h"

namespace vocabrix::review {

inline constexpr int kDefaultNewPerDay = 20;
// The days the chart shows on either side of today, and the retention's window.
inline constexpr int kChartDays = 30;

// The day's progress, as the review window's top line shows it.
struct DayProgress {
  int reviewed = 0;   // reviews stored today
  int due = 0;        // words due now
  int new_words = 0;  // new words still to come today
};

class ReviewSession {
 public:
  explicit ReviewSession(const CArchiveStore& store, int new_per_day = kDefaultNewPerDay);

  // Opens the review of `archive`, which the store has opened: reads its log and derives each
  // word's card. Records of positions beyond the archive's words are skipped as damage. False,
  // with an empty session, when the log cannot be read.
  bool Open(const StudyArchive& archive);

  // The archive with the marks' counts as the ratings have left them.
  const StudyArchive& archive() const { return archive_; }
  int word_count() const { return static_cast<int>(cards_.size()); }
  // The card of the word at `position` (1 to word_count()).
  const Card& card(int position) const { return cards_[static_cast<std::size_t>(position - 1)]; }
  // Log records that were damaged or named no word of the archive, and whether a torn record
  // ended the log.
  int skipped_records() const { return skipped_; }
  bool torn_record() const { return torn_; }

  // The next word to review at `now`, or 0 when today's review is done.
  int Next(std::int64_t now) const;
  // The positions to review at `now`: the due words, oldest due first, then the new words.
  std::vector<int> Queue(std::int64_t now) const;
  // When the earliest word that has been reviewed falls due; nothing before a first review.
  std::optional<std::int64_t> NextDue() const;
  // The cards each rating of the word at `position` would give at `now`, Again first.
  std::array<Card, kRatingCount> Preview(int position, std::int64_t now) const;
  // Stores a review of the word at `position`: appends it to the log, then sets the marks the
  // rule calls for. False, with nothing changed, when the position is not a word of the archive
  // (errno EINVAL) or the log cannot be written. `marks_stored`, when given, tells whether
  // every mark went in.
  bool Rate(int position, Rating rating, std::int64_t now, bool* marks_stored = nullptr);

  DayProgress Progress(std::int64_t now) const;
  // The share of the reviews of the last kChartDays days (today included) not rated Again;
  // nothing without reviews.
  std::optional<double> Retention(std::int64_t now) const;
  // Reviews on each of the last kChartDays days, the oldest first and today last.
  std::array<int, kChartDays> ReviewsPerDay(std::int64_t now) const;
  // Words falling due on each of the next kChartDays days, today (and what is overdue) first.
  std::array<int, kChartDays> DuePerDay(std::int64_t now) const;

 private:
  // Derives every word's card from entries_, on opening.
  void DeriveAll();
  // Derives the card of the entry's word from its card before, a review just stored.
  void Derive(const ReviewEntry& entry);
  void AdvanceFirstNew();
  int NewWordsLeft(std::int64_t now) const;
  bool StoreMarks(Rating rating, CardState before, int position);

  const CArchiveStore& store_;
  int new_per_day_;
  StudyArchive archive_;
  std::string log_path_;
  std::vector<Card> cards_;
  std::vector<std::int64_t> first_review_;  // 0 for a word never reviewed
  std::vector<ReviewEntry> entries_;
  std::set<std::pair<std::int64_t, int>> due_;  // (due, position) of every reviewed word
  int first_new_ = 0;                           // index of the first word never reviewed
  int skipped_ = 0;
  bool torn_ = false;
};

// The time until a card is due as the rating buttons show it (GBK): "1分钟", "10分钟",
// "5小时", "3天", "2个月", "1.5年".
std::string IntervalText(std::int64_t seconds);

}  // namespace vocabrix::review
