// The review schedule: FSRS-6, the free spaced repetition scheduler, as the reference
// implementation ts-fsrs 6 schedules: the 21 default weights, no fuzz, short-term scheduling
// on, and the retention, longest interval and learning and relearning steps of a
// ScheduleParameters (ScheduleParameters.h; its defaults are the reference's
// generatorParameters()). With the defaults, for the same ratings at the same times it gives the
// same state, step, stability, difficulty and due time (tests/fixtures/review holds the reference
// vectors).
//
// Times are UTC seconds. Elapsed days count UTC calendar days (ReviewCalendar::UtcDay), as the
// reference does: a review at 23:59 and the next at 00:01 are a day apart. A review dated before
// the card's last review (a clock put back) counts as one on the same day, where the reference
// would refuse it. A Scheduler is a plain value that never changes: any thread.
#pragma once

#include <array>
#include <cstdint>

#include "review/ScheduleParameters.h"

namespace vocabrix::review {

enum class CardState : std::uint8_t { New = 0, Learning = 1, Review = 2, Relearning = 3 };
enum class Rating : std::uint8_t { Again = 1, Hard = 2, Good = 3, Easy = 4 };

inline constexpr int kRatingCount = 4;
// True for the numbers 1 to 4.
constexpr bool IsRating(int value) {
  return value >= 1 && value <= kRatingCount;
}

// What the schedule knows of a word.
struct Card {
  CardState state = CardState::New;
  int step = 0;           // the learning or relearning step the card is at
  double stability = 0;   // days until recall falls to 90%
  double difficulty = 0;  // 1 to 10
  std::int64_t due = 0;   // when the card should be reviewed next
  std::int64_t last_review = 0;
  int scheduled_days = 0;  // the interval given at the last review, in whole days
  int reps = 0;            // reviews
  int lapses = 0;          // Again in the review state
};

class Scheduler {
 public:
  explicit Scheduler(ScheduleParameters parameters = ScheduleParameters());

  const ScheduleParameters& parameters() const { return parameters_; }
  // The card after a review with `rating` at `now`.
  Card Next(const Card& card, std::int64_t now, Rating rating) const;
  // The cards each rating would give, Again first.
  std::array<Card, kRatingCount> Preview(const Card& card, std::int64_t now) const;

 private:
  ScheduleParameters parameters_;
  double interval_factor_;  // of the desired retention, worked out once
};

// The same by the default parameters.
Card NextCard(const Card& card, std::int64_t now, Rating rating);
std::array<Card, kRatingCount> PreviewCards(const Card& card, std::int64_t now);

}  // namespace vocabrix::review
