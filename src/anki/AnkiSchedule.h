// A word's review schedule in Anki's terms: the cards row of its FSRS card and the revlog rows
// of its reviews.
//
// Anki counts a review card's due date in days from the collection's creation (`crt`, the start
// of the collection's day 0) and a learning or relearning card's in UTC seconds; it keeps the
// FSRS memory state in the card's `data` as {"s": stability, "d": difficulty}. What does not
// travel: Anki keeps no index of the learning step a card is at, only the steps left (`left`,
// counted from the steps of the deck options written with the collection, which are ours: 1 and
// 10 minutes, one relearning step of 10 minutes); nor the scheduled interval of a card still in
// its learning steps. The ease factor of a card that has left its learning steps is Anki's
// starting ease (2500), which only its older scheduler reads: FSRS reads `data`. Revlog rows
// carry the difficulty in `factor` as Anki's FSRS writes it (100 + 1000 * (d - 1) / 9), which
// Anki reads back as the difficulty. Plain values and pure functions; any thread.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "review/Fsrs.h"
#include "review/ReviewLog.h"

namespace vocabrix::anki {

inline constexpr int kStartingEase = 2500;
inline constexpr int kLearningSteps = 2;    // 1 and 10 minutes
inline constexpr int kRelearningSteps = 1;  // 10 minutes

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

// The cards row of `card`. A new card's due is its position among the new cards.
CardSchedule ScheduleOf(const review::Card& card, int new_position, std::int64_t crt);

// The difficulty (1 to 10) in Anki's FSRS factor, 100 to 1100.
int DifficultyFactor(double difficulty);

// Replays the reviews of one archive in log order and gives their revlog rows. Ids are unique
// across the whole log: a review in the same millisecond as one before it takes the next free
// millisecond.
class RevlogBuilder {
 public:
  explicit RevlogBuilder(int word_count);
  // Adds the review `entry` of the word whose card has `card_id`; entries naming no word of the
  // archive are left out, as the review session leaves them out.
  void Add(const review::ReviewEntry& entry, std::int64_t card_id);
  const std::vector<RevlogRow>& rows() const { return rows_; }

 private:
  std::vector<review::Card> cards_;
  std::vector<int> last_ivl_;
  std::vector<RevlogRow> rows_;
  std::set<std::int64_t> used_ids_;
};

}  // namespace vocabrix::anki
