#include "review/ReviewSession.h"

#include "review/Parts.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace vocabrix::review {
namespace {

constexpr std::int64_t kDay = 86400;

// The start of the local day that holds `time`.
std::int64_t LocalDayStart(std::int64_t time) {
  const std::time_t t = static_cast<std::time_t>(time);
  std::tm local{};
  if (!::localtime_r(&t, &local)) return time - time % kDay;
  return time - (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
}

// The day of `time` counted from the day starting at `start`: 0 that day, -1 the day before.
std::int64_t DayFrom(std::int64_t start, std::int64_t time) {
  const std::int64_t since = time - start;
  return since >= 0 ? since / kDay : -((-since + kDay - 1) / kDay);
}

bool IndexFileExists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

ReviewSession::ReviewSession(const CArchiveStore& store, int new_per_day)
    : store_(store), new_per_day_(std::max(new_per_day, 0)) {}

bool ReviewSession::Open(const StudyArchive& archive) {
  archive_ = StudyArchive();
  cards_.clear();
  first_review_.clear();
  entries_.clear();
  due_.clear();
  first_new_ = 0;
  skipped_ = 0;
  torn_ = false;
  log_path_ = CArchiveStore::ReviewLogPath(archive.index_path);
  ReviewLogContents log;
  if (!ReadReviewLog(log_path_, log)) return false;
  archive_ = archive;
  const std::size_t words = static_cast<std::size_t>(std::max(archive.header.total_words, 0));
  cards_.assign(words, Card());
  first_review_.assign(words, 0);
  // The log's entries become the session's, less those of words the archive does not hold.
  entries_ = std::move(log.entries);
  std::erase_if(entries_, [this](const ReviewEntry& entry) {
    if (entry.position <= word_count()) return false;
    ++skipped_;
    return true;
  });
  DeriveAll();
  skipped_ += log.skipped;
  torn_ = log.torn;
  return true;
}

void ReviewSession::DeriveAll() {
  // Every word's card depends on its own reviews alone: a long log is derived on several
  // threads, each taking the words of one stretch of the archive (stretches, so that no two
  // threads write the same cache lines).
  const std::size_t words = cards_.size();
  const std::size_t parts = PartsFor(entries_.size());
  RunParts(parts, [this, words, parts](std::size_t part) {
    // The words whose index * parts / words is `part`, told apart without a division.
    const std::size_t low = part * words;
    const std::size_t high = low + words;
    for (const ReviewEntry& entry : entries_) {
      const std::size_t index = static_cast<std::size_t>(entry.position - 1);
      const std::size_t scaled = index * parts;
      if (scaled < low || scaled >= high) continue;
      Card& card = cards_[index];
      if (card.state == CardState::New) first_review_[index] = entry.time;
      card = NextCard(card, entry.time, entry.rating);
    }
  });
  for (std::size_t i = 0; i < words; ++i) {
    if (cards_[i].state != CardState::New) due_.insert({cards_[i].due, static_cast<int>(i) + 1});
  }
  AdvanceFirstNew();
}

void ReviewSession::Derive(const ReviewEntry& entry) {
  const std::size_t index = static_cast<std::size_t>(entry.position - 1);
  Card& card = cards_[index];
  if (card.state == CardState::New) {
    first_review_[index] = entry.time;
  } else {
    due_.erase({card.due, entry.position});
  }
  card = NextCard(card, entry.time, entry.rating);
  due_.insert({card.due, entry.position});
  AdvanceFirstNew();
}

void ReviewSession::AdvanceFirstNew() {
  while (first_new_ < word_count() &&
         cards_[static_cast<std::size_t>(first_new_)].state != CardState::New) {
    ++first_new_;
  }
}

int ReviewSession::NewWordsLeft(std::int64_t now) const {
  const std::int64_t start = LocalDayStart(now);
  const auto introduced = std::ranges::count_if(first_review_, [start](std::int64_t first) {
    return first != 0 && DayFrom(start, first) == 0;
  });
  const auto never_reviewed =
      std::ranges::count_if(cards_.begin() + first_new_, cards_.end(),
                            [](const Card& card) { return card.state == CardState::New; });
  return static_cast<int>(
      std::min<std::int64_t>(std::max<std::int64_t>(new_per_day_ - introduced, 0), never_reviewed));
}

int ReviewSession::Next(std::int64_t now) const {
  if (!due_.empty() && due_.begin()->first <= now) return due_.begin()->second;
  if (first_new_ < word_count() && NewWordsLeft(now) > 0) return first_new_ + 1;
  return 0;
}

std::vector<int> ReviewSession::Queue(std::int64_t now) const {
  std::vector<int> queue;
  for (auto it = due_.begin(); it != due_.end() && it->first <= now; ++it) {
    queue.push_back(it->second);
  }
  int new_words = NewWordsLeft(now);
  for (int index = first_new_; index < word_count() && new_words > 0; ++index) {
    if (cards_[static_cast<std::size_t>(index)].state != CardState::New) continue;
    queue.push_back(index + 1);
    --new_words;
  }
  return queue;
}

std::optional<std::int64_t> ReviewSession::NextDue() const {
  if (due_.empty()) return std::nullopt;
  return due_.begin()->first;
}

std::array<Card, kRatingCount> ReviewSession::Preview(int position, std::int64_t now) const {
  return PreviewCards(card(position), now);
}

bool ReviewSession::Rate(int position, Rating rating, std::int64_t now, bool* marks_stored) {
  if (marks_stored) *marks_stored = false;
  if (position < 1 || position > word_count() || !IsRating(static_cast<int>(rating))) {
    errno = EINVAL;
    return false;
  }
  const ReviewEntry entry{position, now, rating};
  const std::string& index_path = archive_.index_path;
  if (!AppendReview(log_path_, entry, [&index_path] { return IndexFileExists(index_path); })) {
    return false;
  }
  const CardState before = card(position).state;
  entries_.push_back(entry);
  Derive(entry);
  const bool marks = StoreMarks(rating, before, position);
  if (marks_stored) *marks_stored = marks;
  return true;
}

bool ReviewSession::StoreMarks(Rating rating, CardState before, int position) {
  const int offset = (position - 1) * static_cast<int>(kWordRecordSize);
  if (rating == Rating::Again) {
    const bool hard = store_.SetHard(archive_, offset, 1);
    return store_.SetLearned(archive_, offset, 0) && hard;
  }
  if (before == CardState::Review && (rating == Rating::Good || rating == Rating::Easy)) {
    return store_.SetLearned(archive_, offset, 1);
  }
  return true;
}

DayProgress ReviewSession::Progress(std::int64_t now) const {
  const std::int64_t start = LocalDayStart(now);
  DayProgress progress;
  progress.reviewed = static_cast<int>(std::ranges::count_if(
      entries_, [start](const ReviewEntry& e) { return DayFrom(start, e.time) == 0; }));
  for (auto it = due_.begin(); it != due_.end() && it->first <= now; ++it) ++progress.due;
  progress.new_words = NewWordsLeft(now);
  return progress;
}

std::optional<double> ReviewSession::Retention(std::int64_t now) const {
  const std::int64_t start = LocalDayStart(now);
  int reviews = 0;
  int recalled = 0;
  for (const ReviewEntry& e : entries_) {
    const std::int64_t day = DayFrom(start, e.time);
    if (day > 0 || day <= -kChartDays) continue;
    ++reviews;
    recalled += e.rating != Rating::Again ? 1 : 0;
  }
  if (reviews == 0) return std::nullopt;
  return static_cast<double>(recalled) / reviews;
}

std::array<int, kChartDays> ReviewSession::ReviewsPerDay(std::int64_t now) const {
  const std::int64_t start = LocalDayStart(now);
  std::array<int, kChartDays> days{};
  for (const ReviewEntry& e : entries_) {
    const std::int64_t day = DayFrom(start, e.time);
    if (day <= 0 && day > -kChartDays) ++days[static_cast<std::size_t>(kChartDays - 1 + day)];
  }
  return days;
}

std::array<int, kChartDays> ReviewSession::DuePerDay(std::int64_t now) const {
  const std::int64_t start = LocalDayStart(now);
  std::array<int, kChartDays> days{};
  for (const auto& [due, position] : due_) {
    const std::int64_t day = std::max<std::int64_t>(DayFrom(start, due), 0);
    if (day >= kChartDays) break;
    ++days[static_cast<std::size_t>(day)];
  }
  return days;
}

std::string IntervalText(std::int64_t seconds) {
  const double minutes = static_cast<double>(std::max<std::int64_t>(seconds, 0)) / 60;
  const double days = minutes / 1440;
  char text[32];
  if (minutes < 60) {
    std::snprintf(text, sizeof text, "%d分钟", std::max(1, static_cast<int>(std::lround(minutes))));
  } else if (minutes < 1440) {
    std::snprintf(text, sizeof text, "%d小时", static_cast<int>(std::lround(minutes / 60)));
  } else if (days < 30) {
    std::snprintf(text, sizeof text, "%d天", static_cast<int>(std::lround(days)));
  } else if (days < 365) {
    std::snprintf(text, sizeof text, "%d个月", static_cast<int>(std::lround(days / 30)));
  } else {
    const double years = std::round(days / 365 * 10) / 10;
    std::snprintf(text, sizeof text, years == std::floor(years) ? "%.0f年" : "%.1f年", years);
  }
  return text;
}

}  // namespace vocabrix::review
