// The settings of the review schedule, in one place: the learning steps, the relearning steps,
// the longest interval, the retention the intervals aim at and the daily number of new words.
// The scheduler (Fsrs.h) schedules by them, the review session limits the new words by them,
// and the Anki export counts its cards' steps left by them and writes them as the deck's
// options; so none of them can disagree with another.
//
// The defaults are the reference scheduler's (ts-fsrs 6, generatorParameters()) and 20 new
// words a day; the Anki export always writes the defaults. A plain value; any thread.
#pragma once

#include <vector>

namespace vocabrix::review {

inline constexpr int kDefaultNewPerDay = 20;
// The daily numbers of new words a learner may choose.
inline constexpr int kFewestNewPerDay = 1;
inline constexpr int kMostNewPerDay = 999;

struct ScheduleParameters {
  // Minutes a new word waits at each learning step, and a forgotten one at each relearning
  // step; each list may be empty (no steps).
  std::vector<double> learning_steps = {1, 10};
  std::vector<double> relearning_steps = {10};
  int maximum_interval = 36500;    // days
  double desired_retention = 0.9;  // the recall the intervals aim at, 0 to 1
  int new_per_day = kDefaultNewPerDay;
};

}  // namespace vocabrix::review
