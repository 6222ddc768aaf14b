// What the review's tests expect of a card: every field the schedule sets, the same.
#pragma once

#include <gtest/gtest.h>

#include "review/Fsrs.h"

namespace vocabrix::review {

inline void ExpectSameCard(const Card& got, const Card& want) {
  EXPECT_EQ(got.state, want.state);
  EXPECT_EQ(got.step, want.step);
  EXPECT_EQ(got.stability, want.stability);
  EXPECT_EQ(got.difficulty, want.difficulty);
  EXPECT_EQ(got.due, want.due);
  EXPECT_EQ(got.last_review, want.last_review);
  EXPECT_EQ(got.scheduled_days, want.scheduled_days);
  EXPECT_EQ(got.reps, want.reps);
  EXPECT_EQ(got.lapses, want.lapses);
}

}  // namespace vocabrix::review
