/*
 * Turns a replayed FSRS card into the scheduling columns of an Anki cards row, and each replayed
 * review into a revlog row. ScheduleOf picks type, queue and due from the card's state, with
 * CollectionDays counting review due dates in days from day 0. RevlogBuilder must be fed reviews
 * in log order: it keeps each word's last interval for the next row's last_ivl, and the ids
 * already used.
 */
#include "anki/AnkiSchedule.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vocabrix::anki {
namespace {

using review::Card;
using review::CardState;

std::string MemoryState(const Card& card) {
  char text[96];
  // 96 bytes is ample for two %.4f numbers.
  std::snprintf(text, sizeof text, "{\"s\":%.4f,\"d\":%.4f}", card.stability, card.difficulty);
  return text;
}

// Steps left of `steps`, as Anki's `left` holds them: today's in the thousands, all in the units
// (every step left fits in today, the steps being minutes).
int StepsLeft(int step, int steps) {
  if (steps < 1) return 0;
  const int left = std::clamp(steps - step, 1, steps);
  // Example: 3 steps at step 1 gives left 2, written 2002; the clamp keeps at least one step left.
  return left * 1000 + left;
}

// The interval a review gave, as revlog keeps it: from the time the schedule counted the
// review at.
int RevlogInterval(const Card& after) {
  if (after.state == CardState::Review) return std::max(1, after.scheduled_days);
  const std::int64_t seconds =
      std::clamp<std::int64_t>(after.due - after.last_review, 0, review::kSecondsPerDay * 365);
  return -static_cast<int>(seconds);
}

}  // namespace

CollectionDays::CollectionDays(std::int64_t now, int day_start_hour)
    : calendar_(day_start_hour), day0_(calendar_.DayOf(now)), crt_(calendar_.DayStart(day0_)) {}

int DifficultyFactor(double difficulty) {
  // Example: difficulty 5.5 gives 100 + 4.5 / 9 * 1000 = 600.
  return static_cast<int>(std::lround(100 + (std::clamp(difficulty, 1.0, 10.0) - 1) / 9 * 1000));
}

CardSchedule ScheduleOf(const Card& card, int new_position, const CollectionDays& days,
                        const review::ScheduleParameters& parameters) {
  const int learning_steps = static_cast<int>(parameters.learning_steps.size());
  const int relearning_steps = static_cast<int>(parameters.relearning_steps.size());
  CardSchedule s;
  s.reps = card.reps;
  s.lapses = card.lapses;
  switch (card.state) {
    case CardState::New:
      // Returns early, leaving type, queue, ivl and data at zero or empty.
      s.due = new_position;
      return s;
    case CardState::Learning:
      s.type = 1;
      s.queue = 1;
      s.due = card.due;
      s.left = StepsLeft(card.step, learning_steps);
      break;
    case CardState::Review:
      s.type = 2;
      s.queue = 2;
      // Negative for a review that fell due before day 0.
      s.due = days.DayOf(card.due);
      s.ivl = std::max(1, card.scheduled_days);
      s.factor = kStartingEase;
      break;
    case CardState::Relearning:
      s.type = 3;
      s.queue = 1;
      s.due = card.due;
      // The interval the card will have once relearned: its stability, as FSRS gives it.
      s.ivl = std::max(1, static_cast<int>(std::lround(card.stability)));
      s.factor = kStartingEase;
      s.left = StepsLeft(card.step, relearning_steps);
      break;
  }
  s.data = MemoryState(card);
  return s;
}

RevlogBuilder::RevlogBuilder(int word_count)
    : last_ivl_(static_cast<std::size_t>(std::max(0, word_count)), 0) {}

void RevlogBuilder::Add(const review::ReviewEntry& entry, const Card& before, const Card& after,
                        std::int64_t card_id) {
  // Positions start at 1.
  const auto index = static_cast<std::size_t>(entry.position - 1);
  RevlogRow row;
  row.id = entry.time * 1000;
  while (!used_ids_.insert(row.id).second) ++row.id;
  row.card_id = card_id;
  row.ease = static_cast<int>(entry.rating);
  row.ivl = RevlogInterval(after);
  row.last_ivl = last_ivl_[index];
  row.factor = DifficultyFactor(after.difficulty);
  switch (before.state) {
    case CardState::New:
    case CardState::Learning:
      row.type = 0;
      break;
    case CardState::Review:
      row.type = 1;
      break;
    case CardState::Relearning:
      row.type = 2;
      break;
  }
  rows_.push_back(row);
  // Read by the word's next review.
  last_ivl_[index] = row.ivl;
}

}  // namespace vocabrix::anki
