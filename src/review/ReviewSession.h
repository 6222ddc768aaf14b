// The review of one study archive, without display: what the review window and vocabrix-cli
// work on. It derives every word's card from the archive's review log when it opens (through
// the log's one replay, Replay.h, by its ScheduleParameters), takes in what other windows or
// processes append to the log afterwards (Refresh), gives the words to review in order (the due
// words, oldest due first, then new words in the archive's order up to the daily number), the
// cards each rating would give (for the buttons' intervals), stores a rating (the log first,
// then the marks), and counts the day's progress, the retention and the reviews and due words
// per day for the chart.
//
// Days are review days (Calendar.h): they begin at a local hour, 4:00 unless the session is
// given another. A word in the review state is due from the start of the review day that holds
// its due time, so a word due in 8 days is there all the morning of the eighth day; a word at a
// learning or relearning step is due at its due time to the second. The cards themselves keep
// the schedule's own due times.
//
// The marks follow the reviews by this rule: Again sets the hard mark and takes back the
// learned mark; Good or Easy given to a word in the review state (one that has left its
// learning steps) sets the learned mark. Nothing else changes a mark, so marks set by hand in
// the study view stay until a review changes them. The marks are stored through the archive
// store after the review is in the log: a process killed between the two keeps the review and
// misses that mark.
//
// Times: a review is refused unless its time is from kEarliestReviewTime to before
// kLatestReviewTime (ReviewLog.h) and not before the word's last review. A record in the log
// dated before its word's last review counts as the replay has it (at that last review's time);
// the day's counts and the chart count it on the day of its own time. A record whose time is
// outside the bounds is damage and skipped.
//
// The session holds each word's card and first review and, for the counts and the chart, the
// reviews and recalls of each review day: not the log's records, so a long log costs the
// memory of its words and days only. It keeps its own copy of the archive (with the counts the
// marks move; read again from the store whenever it takes in reviews another writer stored, for
// the counts their marks moved) and a reference to the store, which must outlive it. Only one
// thread uses it. Local time is the time zone's when the day is worked out. Errors arrive as
// false, with errno telling why.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "review/Calendar.h"
#include "review/Fsrs.h"
#include "review/Replay.h"
#include "review/ReviewLog.h"
#include "review/ScheduleParameters.h"
#include "study/ArchiveStore.h"

namespace vocabrix::review {

// The days the chart shows on either side of today, and the retention's window.
inline constexpr int kChartDays = 30;

// The day's progress, as the review window's top line shows it.
struct DayProgress {
  int reviewed = 0;   // reviews stored today
  int due = 0;        // words due now
  int new_words = 0;  // new words still to come today
};

class ReviewSession : private ReplayVisitor {
 public:
  explicit ReviewSession(const CArchiveStore& store,
                         ScheduleParameters parameters = ScheduleParameters(),
                         ReviewCalendar calendar = ReviewCalendar());

  // Opens the review of `archive`, which the store has opened: reads its log and derives each
  // word's card. Records of positions beyond the archive's words are skipped as damage. False,
  // with an empty session, when the log cannot be read.
  bool Open(const StudyArchive& archive);
  // Takes in the records appended to the log since it was last read (by another window or
  // process), reading only what was appended; when the log was replaced (by a file of any
  // length) or cut short, derives every card again from the log as it is. `changed`, when given,
  // tells whether anything was taken in. False, with the session as it was, when the log cannot be
  // read, or when it is gone with the archive's index file (the archive was deleted: ENOENT).
  bool Refresh(bool* changed = nullptr);

  // The archive with the marks' counts as the ratings have left them.
  const StudyArchive& archive() const { return archive_; }
  const ReviewCalendar& calendar() const { return calendar_; }
  const ScheduleParameters& parameters() const { return replay_.scheduler().parameters(); }
  int word_count() const { return replay_.word_count(); }
  // The card of the word at `position` (1 to word_count()).
  const Card& card(int position) const { return replay_.card(position); }
  // Log records that were damaged or named no word of the archive, and whether a torn record
  // ended the log.
  int skipped_records() const { return skipped_; }
  bool torn_record() const { return torn_; }

  // The next word to review at `now`, or 0 when today's review is done.
  int Next(std::int64_t now) const;
  // The positions to review at `now`: the due words, oldest due first, then the new words.
  std::vector<int> Queue(std::int64_t now) const;
  // When the earliest word that has been reviewed falls due (the start of its review day, or
  // its step's time); nothing before a first review.
  std::optional<std::int64_t> NextDue() const;
  // When the next word falls due after `now`; nothing when none will.
  std::optional<std::int64_t> NextDueAfter(std::int64_t now) const;
  // When the review day after the one holding `now` begins, bringing its new words.
  std::int64_t NextDayStart(std::int64_t now) const;
  // The cards each rating of the word at `position` would give at `now`, Again first; `now`
  // is taken into the times a rating can have (within the bounds, not before the word's last
  // review).
  std::array<Card, kRatingCount> Preview(int position, std::int64_t now) const;
  // Stores a review of the word at `position`: takes in what the log gained meanwhile, appends
  // the review to the log, then sets the marks the rule calls for. False, with nothing
  // changed, when the position is not a word of the archive (errno EINVAL), the time is
  // outside the bounds (ERANGE) or before the word's last review (EINVAL), or the log cannot be
  // read or written. `marks_stored`, when given, tells whether every mark went in.
  bool Rate(int position, Rating rating, std::int64_t now, bool* marks_stored = nullptr);

  DayProgress Progress(std::int64_t now) const;
  // The share of the reviews of the last kChartDays days (today included) not rated Again;
  // nothing without reviews.
  std::optional<double> Retention(std::int64_t now) const;
  // Reviews on each of the last kChartDays days, the oldest first and today last.
  std::array<int, kChartDays> ReviewsPerDay(std::int64_t now) const;
  // Words falling due on each of the next kChartDays days, today (and what is overdue) first.
  std::array<int, kChartDays> DuePerDay(std::int64_t now) const;

 private:
  // A reviewed word in the order of review: when it falls due (the start of its due day in the
  // review state, else its due time), then its due time.
  struct DueWord {
    std::int64_t falls_due = 0;
    std::int64_t due = 0;
    int position = 0;  // 0: no word
    auto operator<=>(const DueWord&) const = default;
  };
  struct DayCounts {
    int reviews = 0;
    int recalled = 0;  // rated other than Again
  };

  // Empties the session's derived state, for a log read from its start.
  void Reset();
  // What a read of the log took in.
  struct LogTaken {
    std::int64_t records = 0;
    bool restarted = false;  // the log was read again from its start
  };
  // Reads the log from where the last read ended, deriving what it holds.
  bool ReadLog(LogTaken& taken);
  // The replay's visitor: each review's first review and day counted.
  void Reviewed(const ReviewEntry& entry, const Card& before, const Card& after) override;
  void Skipped(const ReviewEntry& entry) override;
  // The archive's header as stored now, with the counts other writers' marks moved.
  void TakeStoredHeader();
  DueWord DueWordOf(int position) const;
  // Puts the word at `position` in its place in the order of review.
  void PlaceDue(int position);
  // Gives every reviewed word its place in the order of review anew.
  void OrderDue();
  void AdvanceFirstNew();
  int NewWordsLeft(std::int64_t now) const;
  bool StoreMarks(Rating rating, CardState before, int position);

  // What the read going on has taken in so far.
  struct Reading {
    explicit Reading(const ReviewCalendar& calendar) : days(calendar) {}
    std::int64_t reviews = 0;
    std::int64_t skipped = 0;
    std::vector<int> moved;  // the words reviewed, while few enough to be placed one by one
    DayLookup days;
    std::int64_t counted_day = 0;
    DayCounts* counts = nullptr;  // of counted_day
  };

  const CArchiveStore& store_;
  ReviewCalendar calendar_;
  StudyArchive archive_;
  std::string log_path_;
  std::uint64_t log_end_ = 0;     // where the last read of the log ended
  std::uint64_t log_device_ = 0;  // the file that read read
  std::uint64_t log_inode_ = 0;
  bool reread_ = false;  // the next read starts again from the log's start
  LogReplay replay_;
  std::optional<Reading> reading_;          // while the log is read
  std::vector<std::int64_t> first_review_;  // 0 for a word never reviewed
  std::vector<DueWord> placed_;             // each word's place in due_
  std::set<DueWord> due_;                   // every reviewed word
  std::map<std::int64_t, DayCounts> days_;  // by review day
  int first_new_ = 0;                       // index of the first word never reviewed
  int skipped_ = 0;
  bool torn_ = false;
};

// The time until a card is due as the rating buttons show it (GBK): "1分钟", "10分钟",
// "5小时", "3天", "2个月", "1.5年".
std::string IntervalText(std::int64_t seconds);

}  // namespace vocabrix::review
