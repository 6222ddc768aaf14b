// The schedule against the reference: random review histories played through ts-fsrs's default
// scheduler (tests/fixtures/review/make-vectors.mjs) must give the same cards here.
#include "review/Fsrs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace vocabrix::review {
namespace {

constexpr std::int64_t kDay = 86400;

struct Vector {
  int history = 0;
  int review = 0;
  std::int64_t time = 0;
  int rating = 0;
  Card card;
};

std::vector<Vector> ReadVectors() {
  std::ifstream in(test::FixturePath("review/fsrs-vectors.txt"));
  std::vector<Vector> vectors;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    Vector v;
    int state = 0;
    fields >> v.history >> v.review >> v.time >> v.rating >> state >> v.card.step >>
        v.card.stability >> v.card.difficulty >> v.card.due >> v.card.scheduled_days >>
        v.card.reps >> v.card.lapses;
    if (!fields) {
      ADD_FAILURE() << "unreadable vector: " << line;
      break;
    }
    v.card.state = static_cast<CardState>(state);
    vectors.push_back(v);
  }
  return vectors;
}

bool Near(double got, double want) {
  return std::abs(got - want) <= 1e-6 * std::abs(want);
}

TEST(FsrsTest, MatchesTheReferenceOnRandomHistories) {
  const std::vector<Vector> vectors = ReadVectors();
  ASSERT_GE(vectors.size(), 200u * 20u);
  Card card;
  int histories = 0;
  for (const Vector& v : vectors) {
    if (v.review == 0) {
      card = Card();
      ++histories;
    }
    card = NextCard(card, v.time, static_cast<Rating>(v.rating));
    SCOPED_TRACE("history " + std::to_string(v.history) + ", review " + std::to_string(v.review));
    ASSERT_EQ(static_cast<int>(card.state), static_cast<int>(v.card.state));
    ASSERT_EQ(card.step, v.card.step);
    ASSERT_PRED2(Near, card.stability, v.card.stability);
    ASSERT_PRED2(Near, card.difficulty, v.card.difficulty);
    ASSERT_EQ(card.due, v.card.due);
    ASSERT_EQ(card.scheduled_days, v.card.scheduled_days);
    ASSERT_EQ(card.reps, v.card.reps);
    ASSERT_EQ(card.lapses, v.card.lapses);
    ASSERT_EQ(card.last_review, v.time);
  }
  EXPECT_GE(histories, 200);
}

// What a learner meets on the first days of a word, by the numbers the reference gives.
TEST(FsrsTest, PreviewOfANewWordGivesTheLearningSteps) {
  constexpr std::int64_t kNow = 1700000000;
  const auto preview = PreviewCards(Card(), kNow);
  const std::int64_t want_due[] = {kNow + 60, kNow + 330, kNow + 600, kNow + 8 * kDay};
  const CardState want_state[] = {CardState::Learning, CardState::Learning, CardState::Learning,
                                  CardState::Review};
  for (int g = 0; g < kRatingCount; ++g) {
    SCOPED_TRACE(g + 1);
    EXPECT_EQ(preview[g].due, want_due[g]);
    EXPECT_EQ(preview[g].state, want_state[g]);
    EXPECT_EQ(preview[g].reps, 1);
  }
  EXPECT_EQ(preview[2].step, 1);
}

// Ratings later in the review state never give a shorter interval than the rating below them,
// even where their stabilities round to the same day.
TEST(FsrsTest, ReviewIntervalsGrowFromHardToEasy) {
  Card card;
  card.state = CardState::Review;
  card.stability = 0.5;
  card.difficulty = 9.9;
  card.last_review = 1700000000;
  const auto preview = PreviewCards(card, card.last_review + kDay);
  EXPECT_EQ(preview[0].state, CardState::Relearning);
  EXPECT_EQ(preview[0].lapses, 1);
  for (int g = 2; g < kRatingCount; ++g) {
    EXPECT_GT(preview[g].scheduled_days, preview[g - 1].scheduled_days) << g + 1;
  }
}

TEST(FsrsTest, AReviewDatedBeforeTheLastCountsAsTheSameDay) {
  Card card = NextCard(Card(), 1700000000, Rating::Good);
  card = NextCard(card, 1700000000 + 3 * kDay, Rating::Good);
  const Card back = NextCard(card, card.last_review - 5 * kDay, Rating::Good);
  const Card same_day = NextCard(card, card.last_review, Rating::Good);
  EXPECT_EQ(back.stability, same_day.stability);
  EXPECT_EQ(back.difficulty, same_day.difficulty);
}

}  // namespace
}  // namespace vocabrix::review
