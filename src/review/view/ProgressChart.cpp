/*
 * Shows the review's progress: a retention line above two bar charts, the reviews of each of the
 * last kChartDays days and the words falling due on each of the next kChartDays. The constructor
 * builds the bar sets and axes once and hands them to the charts MakeChart wraps them in. Each
 * Show then refills the bars, day labels and count ranges in place through Fill. FiguresOf gathers
 * those figures from a session.
 */
#include "review/view/ProgressChart.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QVBoxLayout>
#include <QValueAxis>

#include "review/view/ReviewLook.h"

namespace vocabrix::review {
namespace {

// A bar chart of `set` over `days` labels, titled `title`, counts on the left.
QChartView* MakeChart(const QString& title, QBarSet* set, QBarCategoryAxis* days,
                      QValueAxis* counts) {
  // The chart owns the series and axes added to it, and the returned view owns the chart, so the
  // caller only needs to parent the view.
  auto* series = new QBarSeries;
  series->append(set);
  auto* chart = new QChart;
  chart->addSeries(series);
  chart->setTitle(title);
  chart->setTitleFont(WordFont(13));
  chart->legend()->hide();
  chart->setMargins(QMargins(4, 4, 4, 4));
  days->setLabelsFont(TextFont(9));
  days->setTitleFont(TextFont(11));
  counts->setLabelFormat(QStringLiteral("%d"));
  counts->setLabelsFont(TextFont(10));
  counts->setTitleText(QStringLiteral("单词数"));
  counts->setTitleFont(TextFont(11));
  chart->addAxis(days, Qt::AlignBottom);
  chart->addAxis(counts, Qt::AlignLeft);
  // Each axis is added to the chart before the series is attached to it, as attachAxis requires.
  series->attachAxis(days);
  series->attachAxis(counts);
  auto* view = new QChartView(chart);
  view->setRenderHint(QPainter::Antialiasing);
  return view;
}

void Fill(QBarSet& set, QBarCategoryAxis& days, QValueAxis& counts,
          const std::array<int, kChartDays>& values, std::int64_t first_day) {
  // Every bar goes before refilling, so repeated Show calls keep exactly kChartDays bars rather
  // than adding more.
  set.remove(0, set.count());
  QStringList labels;
  for (int i = 0; i < kChartDays; ++i) {
    set.append(values[static_cast<std::size_t>(i)]);
    // The day of the month under each bar; the title gives the months.
    labels << DayLabel(first_day + i).section(QLatin1Char('/'), 1);
  }
  days.clear();
  days.append(labels);
  days.setTitleText(QStringLiteral("日期（%1 至 %2）")
                        .arg(DayLabel(first_day), DayLabel(first_day + kChartDays - 1)));
  // The array is never empty, so the dereference holds; the floor of 4 keeps all-zero days on a 0
  // to 4 axis, and applyNiceNumbers may round the top up.
  const int top = *std::max_element(values.begin(), values.end());
  counts.setRange(0, std::max(top, 4));
  counts.applyNiceNumbers();
}

}  // namespace

ProgressFigures FiguresOf(const ReviewSession& session, std::int64_t now) {
  return {session.ReviewsPerDay(now), session.DuePerDay(now), session.Retention(now),
          session.calendar().DayOf(now)};
}

QString DayLabel(std::int64_t day) {
  return QString::fromStdString(ReviewCalendar::DayLabel(day));
}

QString RetentionText(const ProgressFigures& figures) {
  // An empty retention stands for no reviews in the window.
  if (!figures.retention) return QStringLiteral("保持率：近%1天还没有复习").arg(kChartDays);
  const int reviews =
      std::accumulate(figures.reviews_per_day.begin(), figures.reviews_per_day.end(), 0);
  // A retention of 0.92 gives lround(92.0) = 92, shown as "92%"; the review count is the sum of
  // the past days' bars.
  return QStringLiteral("保持率：%1%（近%2天，%3 次复习）")
      .arg(static_cast<int>(std::lround(*figures.retention * 100)))
      .arg(kChartDays)
      .arg(reviews);
}

ProgressChart::ProgressChart(QWidget* parent) : QWidget(parent) {
  retention_ = new QLabel;
  retention_->setFont(WordFont(13));
  reviews_ = new QBarSet(QStringLiteral("复习"));
  reviews_->setColor(QColor(70, 130, 200));
  due_ = new QBarSet(QStringLiteral("到期"));
  due_->setColor(QColor(230, 150, 40));
  past_days_ = new QBarCategoryAxis;
  coming_days_ = new QBarCategoryAxis;
  past_counts_ = new QValueAxis;
  coming_counts_ = new QValueAxis;
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(retention_);
  layout->addWidget(MakeChart(QStringLiteral("近%1天每天复习的单词").arg(kChartDays), reviews_,
                              past_days_, past_counts_),
                    1);
  layout->addWidget(MakeChart(QStringLiteral("未来%1天每天到期的单词").arg(kChartDays), due_,
                              coming_days_, coming_counts_),
                    1);
}

void ProgressChart::Show(const ProgressFigures& figures) {
  retention_->setText(RetentionText(figures));
  // The past window ends with today: with 30 days and today as day 100 it covers days 71 to 100,
  // while the coming window starts at today.
  Fill(*reviews_, *past_days_, *past_counts_, figures.reviews_per_day,
       figures.today + 1 - kChartDays);
  Fill(*due_, *coming_days_, *coming_counts_, figures.due_per_day, figures.today);
}

}  // namespace vocabrix::review
