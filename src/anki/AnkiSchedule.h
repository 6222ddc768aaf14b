// A word's review schedule in Anki's terms: the cards row of its FSRS card and the revlog rows
// of its reviews, as the log's replay (review/Replay.h) gives them.
//
// Anki counts a review card's due date in days from the collection's creation (`crt`, the start
// of the collection's day 0) and a learning or relearning card's in UTC seconds; it keeps the
// FSRS memory state in the card's `data` as {"s": stability, "d": difficulty}. Anki's days are
// local days beginning at 4 a.m. (kAnkiDayStartHour, its rollover, unless the learner's review
// days begin at another hour), 23 or 25 hours long where
// the clocks change (CollectionDays). What does not travel: Anki keeps no index of the learning
// step a card is at, only the steps left (`left`, counted from the steps of the schedule's
// parameters, which the collection's deck options are written from); nor the scheduled interval
// of a card still in its learning steps. The ease factor of a card that has left its learning
// steps is Anki's starting ease (2500), which only its older scheduler reads: FSRS reads `data`.
// Revlog rows carry the difficulty in `factor` as Anki's FSRS writes it (100 + 1000 * (d - 1) /
// 9), which Anki reads back as the difficulty. Plain values and pure functions; any thread.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "review/Calendar.h"
#include "review/Fsrs.h"
#include "review/ReviewLog.h"
#include "review/ScheduleParameters.h"

namespace vocabrix::anki {

inline constexpr int kStartingEase = 2500;
// The local hour at which Anki's days roll over.
inline constexpr int kAnkiDayStartHour = 4;

// A collection's days as Anki counts them: day 0 is the Anki day holding the collection's
// creation, and `crt` is its first second.
class CollectionDays {
 public:
  // The days of a collection created at `now` (UTC seconds), beginning at the local hour
  // `day_start_hour`.
  explicit CollectionDays(std::int64_t now, int day_start_hour = kAnkiDayStartHour);
  std::int64_t crt() const { return crt_; }
  // The day holding `time`, counted from day 0 (negative before it).
  std::int64_t DayOf(std::int64_t time) const { return calendar_.DayOf(time) - day0_; }

 private:
  review::ReviewCalendar calendar_;
  std::int64_t day0_;
  std::int64_t crt_;
};

// The scheduling columns of one row of Anki's cards table.
struct CardSchedule {
  int type = 0;   // 0 new, 1 learning, 2 review, 3 relearning
  int queue = 0;  // 0 new, 1 (re)learning, 2 review
  std::int64_t due = 0;
  int ivl = 0;  // days
  int factor = 0;
  int reps = 0;
  int lapses = 0;
  int left = 0;
  std::string data;  // the FSRS memory state as JSON, empty for a new card
};

// One row of Anki's revlog table.
struct RevlogRow {
  std::int64_t id = 0;  // the review time in milliseconds
  std::int64_t card_id = 0;
  int ease = 0;      // the rating, 1 Again to 4 Easy
  int ivl = 0;       // the interval given: days, or negative seconds while (re)learning
  int last_ivl = 0;  // the interval the review before gave, the same way
  int factor = 0;
  int type = 0;  // the card's state before the review: 0 learning, 1 review, 2 relearning
};

// The cards row of `card`, scheduled by `parameters`. A new card's due is its position among
// the new cards.
CardSchedule ScheduleOf(const review::Card& card, int new_position, const CollectionDays& days,
                        const review::ScheduleParameters& parameters);

// The difficulty (1 to 10) in Anki's FSRS factor, 100 to 1100.
int DifficultyFactor(double difficulty);

// The revlog rows of one archive's reviews, given in log order as the replay gives them. Ids
// are unique across the whole log: a review in the same millisecond as one before it takes the
// next free millisecond.
class RevlogBuilder {
 public:
  explicit RevlogBuilder(int word_count);
  // Adds the review `entry` of the word whose card has `card_id`, its card being `before` and
  // `after` it; the entry names a word of the archive (1 to word_count).
  void Add(const review::ReviewEntry& entry, const review::Card& before, const review::Card& after,
           std::int64_t card_id);
  const std::vector<RevlogRow>& rows() const { return rows_; }

 private:
  std::vector<int> last_ivl_;
  std::vector<RevlogRow> rows_;
  std::set<std::int64_t> used_ids_;
};

}  // namespace vocabrix::anki
