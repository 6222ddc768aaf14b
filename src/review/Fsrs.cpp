#include "review/Fsrs.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "review/Calendar.h"

namespace vocabrix::review {
namespace {

// ts-fsrs 6's default weights.
constexpr double kW[21] = {0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194,
                           0.001,  1.8722, 0.1666, 0.796,  1.4835, 0.0614, 0.2629,
                           1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};
constexpr double kMinStability = 0.001;
constexpr double kMaxStability = 36500;
constexpr double kMinutesPerDay = 1440;

// JavaScript's Math.round: the nearest integer, halves towards +infinity. (floor(x + 0.5) is
// wrong just below a half, where the addition rounds up.)
double JsRound(double x) {
  const double down = std::floor(x);
  return x - down >= 0.5 ? down + 1 : down;
}

// The reference rounds most results to 8 decimals; the same rounding gives the same doubles.
double Round8(double x) {
  return JsRound(x * 1e8) / 1e8;
}

double Clamp(double value, double low, double high) {
  return std::min(std::max(value, low), high);
}

// The forgetting curve's exponent and factor, fixed by the last weight.
const double kDecay = -kW[20];
const double kFactor = Round8(std::exp(std::pow(kDecay, -1) * std::log(0.9)) - 1);

double ForgettingCurve(double elapsed_days, double stability) {
  return Round8(std::pow(1 + kFactor * elapsed_days / stability, kDecay));
}

double InitStability(int g) {
  return Clamp(kW[g - 1], kMinStability, kMaxStability);
}

double InitDifficulty(int g) {
  return Round8(kW[4] - std::exp((g - 1) * kW[5]) + 1);
}

// Values of the weights alone, worked out once (the same doubles each call would give).
const double kEasyInitDifficulty = InitDifficulty(4);
const double kRecallFactor = std::exp(kW[8]);

// What a review needs of the scheduler's parameters.
struct Settings {
  const ScheduleParameters& parameters;
  double interval_factor;
};

// The interval in days after which recall is expected to have fallen to the desired level,
// at most the longest interval.
double NextInterval(const Settings& settings, double stability) {
  return std::min(std::max(JsRound(stability / kFactor * settings.interval_factor), 1.0),
                  static_cast<double>(settings.parameters.maximum_interval));
}

double NextDifficulty(double d, int g) {
  const double delta = -kW[6] * (g - 3);
  const double next = d + Round8(delta * (10 - d) / 9);
  const double reverted = Round8(kW[7] * kEasyInitDifficulty + (1 - kW[7]) * next);
  return Clamp(reverted, 1, 10);
}

// The part of the stability after a recall that every rating shares; the product is formed in
// the reference's order, so the result is the same double.
double RecallGrowth(double d, double s, double r) {
  return kRecallFactor * (11 - d) * std::pow(s, -kW[9]) * (std::exp((1 - r) * kW[10]) - 1);
}

double RecallStability(double s, double growth, int g) {
  const double hard_penalty = g == 2 ? kW[15] : 1;
  const double easy_bonus = g == 4 ? kW[16] : 1;
  return Round8(Clamp(s * (1 + growth * hard_penalty * easy_bonus), kMinStability, kMaxStability));
}

double ForgetStability(double d, double s, double r) {
  return Round8(Clamp(
      kW[11] * std::pow(d, -kW[12]) * (std::pow(s + 1, kW[13]) - 1) * std::exp((1 - r) * kW[14]),
      kMinStability, kMaxStability));
}

double ShortTermStability(double s, int g) {
  const double sinc = std::pow(s, -kW[19]) * std::exp(kW[17] * (g - 3 + kW[18]));
  const double masked = g >= 2 ? std::max(sinc, 1.0) : sinc;
  return Round8(Clamp(s * masked, kMinStability, kMaxStability));
}

// The memory state (difficulty and stability) after rating `g` `t` days after the last review.
void NextMemory(Card& card, double t, int g, std::optional<double> retrievability = {}) {
  const double d = card.difficulty;
  const double s = card.stability;
  if (d == 0 && s == 0) {
    card.difficulty = Clamp(InitDifficulty(g), 1, 10);
    card.stability = InitStability(g);
    return;
  }
  const double r = retrievability ? *retrievability : ForgettingCurve(t, s);
  double next_s;
  if (t == 0) {
    next_s = ShortTermStability(s, g);
  } else if (g == 1) {
    const double after_fail = ForgetStability(d, s, r);
    next_s = Clamp(Round8(s / std::exp(kW[17] * kW[18])), kMinStability, after_fail);
  } else {
    next_s = RecallStability(s, RecallGrowth(d, s, r), g);
  }
  card.difficulty = NextDifficulty(d, g);
  card.stability = next_s;
}

// Minutes to wait and the step that follows, for a rating at a learning or relearning step;
// nothing when the rating leaves the steps (the card graduates to the review state).
struct StepResult {
  double minutes;
  int next_step;
};

std::optional<StepResult> LearningStep(const Settings& settings, CardState state, int step, int g) {
  const bool relearning = state == CardState::Relearning || state == CardState::Review;
  const std::vector<double>& steps =
      relearning ? settings.parameters.relearning_steps : settings.parameters.learning_steps;
  const int count = static_cast<int>(steps.size());
  if (count == 0 || step >= count) return std::nullopt;
  if (state == CardState::Review) {
    if (g == 1) return StepResult{steps[std::max(0, step)], 0};
    return std::nullopt;
  }
  const double first = steps[0];
  switch (g) {
    case 1:
      return StepResult{first, 0};
    case 2:
      return StepResult{count > 1 ? (first + steps[1]) / 2 : first * 1.5, step};
    case 3:
      if (step + 1 < count) {
        const double next = step == 0 && count > 1 ? steps[1] : steps[step + 1];
        if (next > 0) return StepResult{next, step + 1};
      }
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

std::int64_t AfterDays(std::int64_t now, double days) {
  return now + static_cast<std::int64_t>(days) * kSecondsPerDay;
}

// Puts `next` on its next learning step, or graduates it to the review state. `from` is the
// card before the review.
void ApplySteps(const Settings& settings, Card& next, const Card& from, int g, CardState to_state,
                std::int64_t now) {
  const std::optional<StepResult> step = LearningStep(settings, from.state, from.step, g);
  const double minutes = step ? JsRound(std::max(0.0, step->minutes) * 60) / 60 : 0;
  const int next_step = step ? std::max(0, step->next_step) : 0;
  if (minutes > 0 && minutes < kMinutesPerDay) {
    next.step = next_step;
    next.scheduled_days = 0;
    next.state = to_state;
    next.due = now + static_cast<std::int64_t>(JsRound(minutes * 60));
    return;
  }
  next.state = CardState::Review;
  if (minutes >= kMinutesPerDay) {
    next.step = next_step;
    next.due = now + static_cast<std::int64_t>(JsRound(minutes * 60));
    next.scheduled_days = static_cast<int>(std::floor(minutes / kMinutesPerDay));
  } else {
    next.step = 0;
    const double interval = NextInterval(settings, next.stability);
    next.scheduled_days = static_cast<int>(interval);
    next.due = AfterDays(now, interval);
  }
}

// The card as every rating starts from: one more review, reviewed now.
Card Reviewed(const Card& card, std::int64_t now) {
  Card next = card;
  next.last_review = now;
  next.reps += 1;
  return next;
}

// The review state: every rating but Again leaves the card there, at intervals that grow from
// Hard to Easy by a day at least.
Card ReviewStateNext(const Settings& settings, const Card& card, std::int64_t now, int g,
                     double elapsed) {
  const Card base = Reviewed(card, now);
  const double r = ForgettingCurve(elapsed, card.stability);
  if (g == 1) {
    Card again = base;
    NextMemory(again, elapsed, 1, r);
    ApplySteps(settings, again, card, 1, CardState::Relearning, now);
    again.lapses += 1;
    return again;
  }
  // Each rating's interval is a day longer than the one below it at least, so the stabilities
  // of the ratings below this one count too (NextMemory's, worked out with their shared part
  // once).
  const double growth = elapsed == 0 ? 0 : RecallGrowth(card.difficulty, card.stability, r);
  Card next = base;
  next.difficulty = NextDifficulty(card.difficulty, g);
  double days = 0;
  for (int rating = 2; rating <= g; ++rating) {
    const double stability = elapsed == 0 ? ShortTermStability(card.stability, rating)
                                          : RecallStability(card.stability, growth, rating);
    const double own = NextInterval(settings, stability);
    days = rating == 2 ? own
                       : std::min(std::max(own, days == 0 ? 0 : days + 1),
                                  static_cast<double>(settings.parameters.maximum_interval));
    next.stability = stability;
  }
  next.scheduled_days = static_cast<int>(days);
  next.due = AfterDays(now, days);
  next.state = CardState::Review;
  next.step = 0;
  return next;
}

}  // namespace

Scheduler::Scheduler(ScheduleParameters parameters)
    : parameters_(std::move(parameters)),
      interval_factor_(std::pow(parameters_.desired_retention, 1 / kDecay) - 1) {}

Card Scheduler::Next(const Card& card, std::int64_t now, Rating rating) const {
  const Settings settings{parameters_, interval_factor_};
  const int g = static_cast<int>(rating);
  const double elapsed =
      card.state == CardState::New
          ? 0
          : static_cast<double>(std::max<std::int64_t>(
                ReviewCalendar::UtcDay(now) - ReviewCalendar::UtcDay(card.last_review), 0));
  if (card.state == CardState::Review) return ReviewStateNext(settings, card, now, g, elapsed);
  Card next = Reviewed(card, now);
  NextMemory(next, elapsed, g);
  ApplySteps(settings, next, card, g,
             card.state == CardState::New ? CardState::Learning : card.state, now);
  return next;
}

std::array<Card, kRatingCount> Scheduler::Preview(const Card& card, std::int64_t now) const {
  return {Next(card, now, Rating::Again), Next(card, now, Rating::Hard),
          Next(card, now, Rating::Good), Next(card, now, Rating::Easy)};
}

namespace {
const Scheduler& DefaultScheduler() {
  static const Scheduler scheduler;
  return scheduler;
}
}  // namespace

Card NextCard(const Card& card, std::int64_t now, Rating rating) {
  return DefaultScheduler().Next(card, now, rating);
}

std::array<Card, kRatingCount> PreviewCards(const Card& card, std::int64_t now) {
  return DefaultScheduler().Preview(card, now);
}

}  // namespace vocabrix::review
