// ProgressChart: the review's progress as the learner sees it: reviews per day over the last 30
// days, words falling due per day over the next 30, and the archive's retention (the share of
// the last 30 days' reviews not rated Again). It shows what it is given.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include <QWidget>

#include "review/ReviewSession.h"

class QLabel;

class QBarSet;
class QBarCategoryAxis;
class QValueAxis;

namespace vocabrix::review {

struct ProgressFigures {
  std::array<int, kChartDays> reviews_per_day{};  // the oldest day first, today last
  std::array<int, kChartDays> due_per_day{};      // today (and the overdue) first
  std::optional<double> retention;
  std::int64_t today = 0;  // the review day (Calendar.h) the figures end or start with
};

// The figures of `session` at `now`.
ProgressFigures FiguresOf(const ReviewSession& session, std::int64_t now);

class ProgressChart : public QWidget {
  Q_OBJECT

 public:
  explicit ProgressChart(QWidget* parent = nullptr);

  void Show(const ProgressFigures& figures);

  QLabel& retention_label() const { return *retention_; }
  // The two series' bars, for looking at: reviews (past) and due words (coming).
  const QBarSet& reviews() const { return *reviews_; }
  const QBarSet& due() const { return *due_; }

 private:
  QLabel* retention_ = nullptr;
  QBarSet* reviews_ = nullptr;
  QBarSet* due_ = nullptr;
  QBarCategoryAxis* past_days_ = nullptr;
  QBarCategoryAxis* coming_days_ = nullptr;
  QValueAxis* past_counts_ = nullptr;
  QValueAxis* coming_counts_ = nullptr;
};

// The day's label on the charts' axes: "12/17" for the review day `day` (Calendar.h), named by
// the local date it begins on.
QString DayLabel(std::int64_t day);
// "保持率：92%（近30天，1,234 次复习）", or "保持率：还没有复习" without reviews.
QString RetentionText(const ProgressFigures& figures);

}  // namespace vocabrix::review
