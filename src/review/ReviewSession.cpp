/*
 * Keeps one archive's review state in memory, derived from its review log. ReadLog replays the log
 * from where the last read ended through a LogReplay, with the session itself as the visitor, then
 * re-places the touched words in due_ and moves first_new_ past words no longer new. Reviewed and
 * Skipped write into reading_, which exists only while a read runs, and into first_review_ and
 * days_. Rate refreshes, appends one record and reads it back, so the session's own reviews and
 * those of other processes arrive the same way and in log order. The queries read only these
 * structures, never the log.
 */
#include "review/ReviewSession.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

namespace vocabrix::review {
namespace {

// lstat, not stat: a link at the index path counts as no index file. ReadLog uses this to tell a
// deleted archive from a log that was only replaced.
bool IndexFileExists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

ReviewSession::ReviewSession(const CArchiveStore& store, ScheduleParameters parameters,
                             ReviewCalendar calendar)
    : store_(store), calendar_(calendar), replay_(0, Scheduler(std::move(parameters))) {}

// archive_ is set before Reset, which sizes the per-word arrays from its header. On failure errno
// is saved before the clearing and put back, and the session is left with no archive; its empty
// log_path_ makes Refresh do nothing.
bool ReviewSession::Open(const StudyArchive& archive) {
  archive_ = archive;
  log_path_ = CArchiveStore::ReviewLogPath(archive.index_path);
  Reset();
  LogTaken taken;
  if (ReadLog(taken)) return true;
  const int error = errno;
  archive_ = StudyArchive();
  log_path_.clear();
  Reset();
  errno = error;
  return false;
}

// New records may come with marks stored by others, so the header is read again from the store.
bool ReviewSession::Refresh(bool* changed) {
  if (changed) *changed = false;
  if (log_path_.empty()) return true;
  LogTaken taken;
  if (!ReadLog(taken)) return false;
  if (taken.records > 0) TakeStoredHeader();
  if (changed) *changed = taken.records > 0 || taken.restarted;
  return true;
}

// The header is taken only when the word count is unchanged, since the cards and per-word arrays
// were sized by the old count.
void ReviewSession::TakeStoredHeader() {
  StudyArchive stored;
  if (store_.OpenArchive(stored, archive_.index_path) &&
      stored.header.total_words == archive_.header.total_words) {
    archive_.header = stored.header;
  }
}

// log_end_ at 0 makes the next read start at the log's first byte, and a zero log_end_ also keeps
// ReadLog from treating that read as a replaced file.
void ReviewSession::Reset() {
  const int word_count = std::max(archive_.header.total_words, 0);
  const auto words = static_cast<std::size_t>(word_count);
  replay_.Reset(word_count);
  first_review_.assign(words, 0);
  placed_.assign(words, DueWord());
  due_.clear();
  days_.clear();
  first_new_ = 0;
  skipped_ = 0;
  torn_ = false;
  log_end_ = 0;
  log_device_ = 0;
  log_inode_ = 0;
  reread_ = false;
}

// At most two passes. The first may find the log replaced, which sets reread_ so that the second
// resets and reads from offset 0. reading_ must exist before ReplayReviewLog because Reviewed and
// Skipped write into it.
bool ReviewSession::ReadLog(LogTaken& taken) {
  taken = LogTaken();
  // A log replaced or cut short since the last read is read again from its start, on a
  // session emptied first.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (reread_) Reset();
    reading_.emplace(calendar_);
    ReviewLogRead read;
    const bool ok = ReplayReviewLog(log_path_, log_end_, replay_, *this, read);
    const int error = errno;
    const Reading done = std::move(*reading_);
    reading_.reset();
    // The order of review: a few records move their words, many give the order anew.
    if (done.reviews <= static_cast<std::int64_t>(done.moved.size())) {
      for (const int position : done.moved) PlaceDue(position);
    } else {
      OrderDue();
    }
    const bool visited = done.reviews + done.skipped > 0;
    if (!ok) {
      // What was taken in has no end to go on from: the next read starts again.
      if (visited) reread_ = true;
      errno = error;
      return false;
    }
    // Another file at the log's name (replaced, however long) is read from its start too.
    const bool replaced = log_end_ != 0 && !read.restarted &&
                          (read.device != log_device_ || read.inode != log_inode_);
    if (replaced || (read.restarted && log_end_ != 0)) {
      // The log is gone with the archive's index file: the archive was deleted, and the
      // session stays as it was.
      if (!visited && !IndexFileExists(archive_.index_path)) {
        errno = ENOENT;
        return false;
      }
      reread_ = true;
      taken.restarted = true;
      continue;
    }
    log_end_ = read.end;
    log_device_ = read.device;
    log_inode_ = read.inode;
    // Damage stretches and entries naming no word add up across reads, capped at INT_MAX. torn_ is
    // replaced, since it describes the file's end now.
    skipped_ = static_cast<int>(std::min<std::int64_t>(skipped_ + read.damaged + done.skipped,
                                                       std::numeric_limits<int>::max()));
    torn_ = read.torn;
    taken.records = done.reviews + done.skipped;
    return true;
  }
  errno = EAGAIN;  // the log changed under both reads
  return false;
}

// first_review_ keeps the entry's own time of the review that took the word out of New. 0 means
// never reviewed, since every review time is at or after kEarliestReviewTime.
void ReviewSession::Reviewed(const ReviewEntry& entry, const Card& before, const Card&) {
  Reading& reading = *reading_;
  const auto index = static_cast<std::size_t>(entry.position - 1);
  if (before.state == CardState::New) first_review_[index] = entry.time;
  ++reading.reviews;
  if (reading.moved.size() < first_review_.size() / 8) reading.moved.push_back(entry.position);
  // The days' counts; a log's records mostly come in order, a day at a time.
  const std::int64_t day = reading.days.DayOf(entry.time);
  // The counts of the last day seen are kept by pointer, so a run of records on one day looks that
  // day up once.
  if (!reading.counts || day != reading.counted_day) {
    reading.counts = &days_[day];
    reading.counted_day = day;
  }
  ++reading.counts->reviews;
  reading.counts->recalled += entry.rating != Rating::Again ? 1 : 0;
}

void ReviewSession::Skipped(const ReviewEntry&) {
  ++reading_->skipped;
}

// New cards are never in due_. A Review card falls due at the start of its due day, so one due at
// 15:00 is offered from that morning. Learning and relearning cards fall due at their exact time.
// The sort by due lets DayLookup move forward through the days.
void ReviewSession::OrderDue() {
  std::vector<std::pair<std::int64_t, int>> reviewed;  // (due, position)
  for (int position = 1; position <= word_count(); ++position) {
    if (card(position).state != CardState::New) {
      reviewed.emplace_back(card(position).due, position);
    }
  }
  // In order of due time, the days' starts are each worked out once.
  std::ranges::sort(reviewed);
  due_.clear();
  DayLookup due_days(calendar_);
  for (const auto& [due, position] : reviewed) {
    const std::int64_t falls_due =
        card(position).state == CardState::Review ? due_days.DayStartOf(due) : due;
    DueWord& placed = placed_[static_cast<std::size_t>(position - 1)];
    placed = {falls_due, due, position};
    due_.insert(due_.end(), placed);
  }
  AdvanceFirstNew();
}

ReviewSession::DueWord ReviewSession::DueWordOf(int position) const {
  const Card& word = card(position);
  if (word.state != CardState::Review) return {word.due, word.due, position};
  return {calendar_.DayStart(calendar_.DayOf(word.due)), word.due, position};
}

// A placed_ entry with position 0 marks a word not yet in due_. Otherwise it is the word's current
// element, which is erased by value before the new one goes in.
void ReviewSession::PlaceDue(int position) {
  DueWord& placed = placed_[static_cast<std::size_t>(position - 1)];
  if (placed.position != 0) due_.erase(placed);
  placed = DueWordOf(position);
  due_.insert(placed);
  AdvanceFirstNew();
}

// Cards only leave New, so first_new_ only moves forward. Words after it may already be reviewed
// out of order, which Queue skips.
void ReviewSession::AdvanceFirstNew() {
  while (first_new_ < word_count() && card(first_new_ + 1).state != CardState::New) {
    ++first_new_;
  }
}

std::int64_t ReviewSession::NextDayStart(std::int64_t now) const {
  return calendar_.DayStart(calendar_.DayOf(now) + 1);
}

// The allowance is new_per_day less the words first reviewed within today's calendar day, never
// below 0, and capped by the never-reviewed words. With 20 per day, 5 introduced today and 100
// left, it gives 15. With only 3 left, it gives 3.
int ReviewSession::NewWordsLeft(std::int64_t now) const {
  const std::int64_t today = calendar_.DayOf(now);
  const std::int64_t start = calendar_.DayStart(today);
  const std::int64_t end = calendar_.DayStart(today + 1);
  const auto introduced = std::ranges::count_if(first_review_, [start, end](std::int64_t first) {
    return first != 0 && first >= start && first < end;
  });
  const auto never_reviewed =
      std::ranges::count_if(first_review_.begin() + first_new_, first_review_.end(),
                            [](std::int64_t first) { return first == 0; });
  return static_cast<int>(std::min<std::int64_t>(
      std::max<std::int64_t>(std::max(parameters().new_per_day, 0) - introduced, 0),
      never_reviewed));
}

// Due words come before new ones. first_new_ + 1 is a New card because AdvanceFirstNew stopped
// there. 0 means nothing to review.
int ReviewSession::Next(std::int64_t now) const {
  if (!due_.empty() && due_.begin()->falls_due <= now) return due_.begin()->position;
  if (first_new_ < word_count() && NewWordsLeft(now) > 0) return first_new_ + 1;
  return 0;
}

std::vector<int> ReviewSession::Queue(std::int64_t now) const {
  std::vector<int> queue;
  for (auto it = due_.begin(); it != due_.end() && it->falls_due <= now; ++it) {
    queue.push_back(it->position);
  }
  int new_words = NewWordsLeft(now);
  for (int index = first_new_; index < word_count() && new_words > 0; ++index) {
    if (card(index + 1).state != CardState::New) continue;
    queue.push_back(index + 1);
    --new_words;
  }
  return queue;
}

std::optional<std::int64_t> ReviewSession::NextDue() const {
  if (due_.empty()) return std::nullopt;
  return due_.begin()->falls_due;
}

// A key with the largest due and position sorts after every word falling due exactly at now, so
// upper_bound finds the first one falling due later.
std::optional<std::int64_t> ReviewSession::NextDueAfter(std::int64_t now) const {
  const auto next = due_.upper_bound(
      {now, std::numeric_limits<std::int64_t>::max(), std::numeric_limits<int>::max()});
  if (next == due_.end()) return std::nullopt;
  return next->falls_due;
}

std::array<Card, kRatingCount> ReviewSession::Preview(int position, std::int64_t now) const {
  // At a time a rating could have: within the bounds, not before the word's last review.
  const Card& word = card(position);
  // This applies the same rule Replay applies to a logged review, so the preview matches what Rate
  // would store.
  now = std::clamp(now, kEarliestReviewTime, kLatestReviewTime - 1);
  return replay_.scheduler().Preview(
      word, word.state == CardState::New ? now : std::max(now, word.last_review));
}

bool ReviewSession::Rate(int position, Rating rating, std::int64_t now, bool* marks_stored) {
  if (marks_stored) *marks_stored = false;
  if (position < 1 || position > word_count() || !IsRating(static_cast<int>(rating))) {
    errno = EINVAL;
    return false;
  }
  if (!IsReviewTime(now)) {
    errno = ERANGE;
    return false;
  }
  // What other windows or processes stored meanwhile comes first: the word's last review
  // among it.
  if (!Refresh()) return false;
  const CardState before = card(position).state;
  // A rating earlier than the word's last review is refused here, where the replay would instead
  // move it to that time.
  if (before != CardState::New && now < card(position).last_review) {
    errno = EINVAL;
    return false;
  }
  const ReviewEntry entry{position, now, rating};
  const std::string& index_path = archive_.index_path;
  if (!AppendReview(log_path_, entry, [&index_path] { return IndexFileExists(index_path); })) {
    return false;
  }
  // The review is taken in from the log, after whatever another process appended before it.
  LogTaken taken;
  if (ReadLog(taken)) {
    if (taken.records > 1 || taken.restarted) TakeStoredHeader();  // others' came with it
  } else {
    // This runs if the read back failed. The entry is applied directly so the session shows it.
    // reread_ is set because log_end_ does not cover it, and the next read starts over from an
    // empty session.
    reading_.emplace(calendar_);
    replay_.Replay(entry, *this);
    reading_.reset();
    PlaceDue(position);
    reread_ = true;
  }
  // The review is already in the log, so Rate succeeds even when the marks cannot be stored.
  const bool marks = StoreMarks(rating, before, position);
  if (marks_stored) *marks_stored = marks;
  return true;
}

// The offset is the word's record in the archive's data. Position 3 gives 2 * kWordRecordSize. For
// Again, SetHard runs before SetLearned, so both are tried even if one fails.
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

// due counts every word falling due by now, overdue ones included.
DayProgress ReviewSession::Progress(std::int64_t now) const {
  DayProgress progress;
  const auto today = days_.find(calendar_.DayOf(now));
  progress.reviewed = today == days_.end() ? 0 : today->second.reviews;
  for (auto it = due_.begin(); it != due_.end() && it->falls_due <= now; ++it) ++progress.due;
  progress.new_words = NewWordsLeft(now);
  return progress;
}

// This is the share of reviews not rated Again over the last kChartDays days, today included. For
// example, 34 recalled of 40 gives 0.85. There is no value when there were no reviews.
std::optional<double> ReviewSession::Retention(std::int64_t now) const {
  const std::int64_t today = calendar_.DayOf(now);
  int reviews = 0;
  int recalled = 0;
  for (auto it = days_.lower_bound(today - (kChartDays - 1));
       it != days_.end() && it->first <= today; ++it) {
    reviews += it->second.reviews;
    recalled += it->second.recalled;
  }
  if (reviews == 0) return std::nullopt;
  return static_cast<double>(recalled) / reviews;
}

// Index 0 is kChartDays - 1 days ago, and the last index is today.
std::array<int, kChartDays> ReviewSession::ReviewsPerDay(std::int64_t now) const {
  const std::int64_t first = calendar_.DayOf(now) - (kChartDays - 1);
  std::array<int, kChartDays> days{};
  for (auto it = days_.lower_bound(first); it != days_.end() && it->first < first + kChartDays;
       ++it) {
    days[static_cast<std::size_t>(it->first - first)] = it->second.reviews;
  }
  return days;
}

std::array<int, kChartDays> ReviewSession::DuePerDay(std::int64_t now) const {
  const std::int64_t today = calendar_.DayOf(now);
  DayLookup lookup(calendar_);
  std::array<int, kChartDays> days{};
  for (const DueWord& word : due_) {
    // Overdue words count on today, at index 0. due_ is in order of falling due, so the first word
    // beyond the chart ends the loop.
    const std::int64_t day = std::max<std::int64_t>(lookup.DayOf(word.falls_due) - today, 0);
    if (day >= kChartDays) break;
    ++days[static_cast<std::size_t>(day)];
  }
  return days;
}

// Months count as 30 days and years as 365. 90 seconds rounds to "2分钟", and 0 or negative seconds
// still show 1 minute. 400 days is 1.0959 years and shows "1.1年", while 730 days shows "2年".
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
