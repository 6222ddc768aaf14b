// The schedule against the reference: random review histories played through ts-fsrs's default
// scheduler (tests/fixtures/review/make-vectors.mjs) must give the same cards here.
#include "review/Fsrs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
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

// The settings of ScheduleParameters, each away from its default: the steps a learner waits,
// the longest interval and the retention aimed at. (The defaults are the reference's, above.)
TEST(FsrsTest, TheScheduleFollowsItsParameters) {
  constexpr std::int64_t kNow = 1700000000;
  constexpr std::int64_t kMinute = 60;
  // A word in the review state, last seen ten days ago.
  Card reviewed;
  reviewed.state = CardState::Review;
  reviewed.stability = 12;
  reviewed.difficulty = 5;
  reviewed.last_review = kNow - 10 * kDay;
  reviewed.reps = 4;
  struct Case {
    const char* name;
    ScheduleParameters parameters;
    std::function<void(const Scheduler&)> check;
  };
  const auto with = [](const std::function<void(ScheduleParameters&)>& change) {
    ScheduleParameters parameters;
    change(parameters);
    return parameters;
  };
  const Case cases[] = {
      {"learning steps of 2, 15 and 60 minutes", with([](ScheduleParameters& p) {
         p.learning_steps = {2, 15, 60};
       }),
       [&](const Scheduler& s) {
         const auto preview = s.Preview(Card(), kNow);
         EXPECT_EQ(preview[0].due, kNow + 2 * kMinute);
         EXPECT_EQ(preview[1].due, kNow + 510);  // Hard: half-way between the first two
         EXPECT_EQ(preview[2].due, kNow + 15 * kMinute);
         const Card second = s.Next(preview[2], kNow + 15 * kMinute, Rating::Good);
         EXPECT_EQ(second.step, 2);
         EXPECT_EQ(second.due, kNow + 75 * kMinute);
         EXPECT_EQ(s.Next(second, kNow + 75 * kMinute, Rating::Good).state, CardState::Review);
       }},
      {"no learning steps", with([](ScheduleParameters& p) { p.learning_steps.clear(); }),
       [&](const Scheduler& s) {
         for (const Card& card : s.Preview(Card(), kNow)) {
           EXPECT_EQ(card.state, CardState::Review);
           EXPECT_GE(card.due, kNow + kDay);
         }
       }},
      {"a relearning step of 30 minutes",
       with([](ScheduleParameters& p) { p.relearning_steps = {30}; }),
       [&](const Scheduler& s) {
         const Card again = s.Next(reviewed, kNow, Rating::Again);
         EXPECT_EQ(again.state, CardState::Relearning);
         EXPECT_EQ(again.due, kNow + 30 * kMinute);
       }},
      {"no relearning steps", with([](ScheduleParameters& p) { p.relearning_steps.clear(); }),
       [&](const Scheduler& s) {
         EXPECT_EQ(s.Next(reviewed, kNow, Rating::Again).state, CardState::Review);
       }},
      {"a longest interval of 30 days",
       with([](ScheduleParameters& p) { p.maximum_interval = 30; }),
       [&](const Scheduler& s) {
         Card card = reviewed;
         for (int i = 0; i < 6; ++i) {
           card = s.Next(card, std::max(kNow, card.due), Rating::Easy);
           EXPECT_LE(card.scheduled_days, 30);
         }
         EXPECT_EQ(card.scheduled_days, 30);
         // Graduating from the learning steps too.
         EXPECT_LE(s.Preview(Card(), kNow)[3].scheduled_days, 30);
       }},
      {"a retention of 0.8 waits longer than 0.9, 0.95 less",
       with([](ScheduleParameters& p) { p.desired_retention = 0.8; }),
       [&](const Scheduler& s) {
         ScheduleParameters strict;
         strict.desired_retention = 0.95;
         const int usual = Scheduler().Next(reviewed, kNow, Rating::Good).scheduled_days;
         EXPECT_GT(s.Next(reviewed, kNow, Rating::Good).scheduled_days, usual);
         EXPECT_LT(Scheduler(strict).Next(reviewed, kNow, Rating::Good).scheduled_days, usual);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Scheduler scheduler(c.parameters);
    c.check(scheduler);
  }
}

// The schedule counts elapsed days by UTC dates in any time zone, as the reference does: the
// same reviews give the same cards in New York, Shanghai and UTC, across a clock change too.
TEST(FsrsTest, ElapsedDaysAreUtcDatesInEveryTimeZone) {
  // 2027-03-13 23:59 UTC and on, reviews across New York's spring change.
  constexpr std::int64_t kStart = 1804982340;
  const std::int64_t times[] = {kStart, kStart + 600, kStart + 120, kStart + 2 * kDay + 30,
                                kStart + 9 * kDay};
  std::vector<Card> cards;
  for (const char* zone : {"UTC", "America/New_York", "Asia/Shanghai"}) {
    SCOPED_TRACE(zone);
    test::ScopedTimeZone tz(zone);
    Card card;
    for (std::int64_t time : times) card = NextCard(card, time, Rating::Good);
    cards.push_back(card);
    // 23:59 and 00:01 UTC are a day apart, whatever the local clock says (in New York both
    // are the evening of the 13th).
    const Card graduated = NextCard(NextCard(Card(), kStart - 2 * kDay, Rating::Good),
                                    kStart - 2 * kDay + 600, Rating::Good);
    EXPECT_NE(NextCard(graduated, kStart + 120, Rating::Good).stability,
              NextCard(graduated, kStart, Rating::Good).stability);
  }
  for (const Card& card : cards) {
    EXPECT_EQ(card.stability, cards[0].stability);
    EXPECT_EQ(card.due, cards[0].due);
  }
}

}  // namespace
}  // namespace vocabrix::review
