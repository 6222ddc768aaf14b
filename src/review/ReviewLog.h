// The review log of a study archive: every review appended as one record to a file of its own
// beside the archive's index file (CArchiveStore::ReviewLogPath), the truth from which each
// word's schedule is derived when a review opens. The archive's own index and data files are
// never touched by it.
//
// A record is 16 bytes, little-endian: the word's 1-based position in the archive (4 bytes),
// the review time in UTC seconds (8), the rating 1 to 4 (1), a zero byte, and a check of the 14
// bytes before it (CRC-16/CCITT-FALSE, 2). A record checks when its check is right, its
// position at least 1, its rating 1 to 4, its zero byte zero and its time a review time
// (kEarliestReviewTime up to, not including, kLatestReviewTime). The file has no header.
//
// Damage anywhere costs only the records it touches. Reading takes the records that check one
// after another, 16 bytes apart; where one does not check, it looks byte by byte for the next
// offset where a record checks and goes on from there 16 bytes at a time. So bytes inserted,
// removed or overwritten in the middle, or stray bytes in front, lose the records they fall
// into and no more. What lies between records that check is damage, counted as stretches (a
// record spoiled in place is one stretch, so is a run of junk however long). Fewer than 16 bytes
// after the last record that checks are a torn record: a writer killed in the middle of its
// write, a full disk, or a record another process is writing at this moment.
//
// An append never removes a byte of a record that checks: under the file's lock it finds the
// end of the last record that checks near the end of the file (the start of the file counts as
// one); when fewer than 16 bytes follow it, they are a torn record and are cut off, and the new
// record follows the last one; otherwise (damage at the end, or no record that checks there)
// the new record goes after everything and nothing is cut. Reading finds it behind the damage.
//
// The file is read and written as the store's files are (ArchiveFiles.h): never through a
// link, only a regular file, never one with another name, appends taking turns by the file's
// lock across processes. Reading streams the file in pieces of bounded size and never holds it
// whole; it runs on the calling thread alone. Errors arrive as false, with errno telling why.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "review/Fsrs.h"

namespace vocabrix::review {

// The times a review may have: from 2000-01-01T00:00:00Z up to, not including,
// 2200-01-01T00:00:00Z. A record with another time is damage, and no rating outside them is
// stored.
inline constexpr std::int64_t kEarliestReviewTime = 946684800;
inline constexpr std::int64_t kLatestReviewTime = 7258118400;

constexpr bool IsReviewTime(std::int64_t time) {
  return time >= kEarliestReviewTime && time < kLatestReviewTime;
}

struct ReviewEntry {
  int position = 0;  // 1-based, as vocabrix-cli and the study view count the words
  std::int64_t time = 0;
  Rating rating = Rating::Again;
  friend bool operator==(const ReviewEntry&, const ReviewEntry&) = default;
};

inline constexpr std::size_t kReviewRecordSize = 16;

void EncodeReview(const ReviewEntry& entry, unsigned char (&bytes)[kReviewRecordSize]);
// False for a record that does not check (see above).
bool DecodeReview(const unsigned char* bytes, ReviewEntry& entry);

// What a read from an offset found.
struct ReviewLogRead {
  // Where a later read continues: just past the last record that checks, or `from` when none
  // does. After damage at the end it is the file's end less 15 bytes, so that a later read
  // neither looks through that damage again nor misses a record written behind it (the
  // damage's last bytes may then be counted again, as a stretch of their own).
  std::uint64_t end = 0;
  std::int64_t records = 0;  // records that checked, handed to the visitor
  std::int64_t damaged = 0;  // stretches of damage skipped
  // Fewer than 16 bytes, no record, follow the last record that checks (or `from`).
  bool torn = false;
  // The file was shorter than `from` (replaced, or gone), and was read from its start instead.
  bool restarted = false;
  // The file read (its device and inode numbers; 0 when there was none): a reader that goes on
  // from an earlier read's end tells by them that another file has taken the log's name.
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
};

// The bytes a read holds of the file at a time.
inline constexpr std::size_t kReviewLogPieceSize = std::size_t{1} << 20;

// Reads the log at `path` from the offset `from` on (0, or the `end` of an earlier read), and
// hands each record that checks to `visit`, in file order. No log (yet) reads as an empty one.
// What is read is the file as long as it was when the read began; whatever is appended
// meanwhile is for the next read. The file is read `piece_size` bytes at a time (at least 16;
// smaller pieces for tests). False when something that is not a regular file of one name has
// the log's name, or the file cannot be read; `visit` may have been called before.
bool ReadReviewLog(const std::string& path, std::uint64_t from,
                   const std::function<void(const ReviewEntry&)>& visit, ReviewLogRead& read,
                   std::size_t piece_size = kReviewLogPieceSize);

struct ReviewLogContents {
  std::vector<ReviewEntry> entries;  // in file order
  int skipped = 0;                   // stretches of damage skipped
  bool torn = false;                 // a part of a record at the end
};

// The whole log in memory (for callers that want every entry at hand); as the read above from
// offset 0. `contents` is left as it was when the read fails.
bool ReadReviewLog(const std::string& path, ReviewLogContents& contents);

// Appends one review, creating the log when there is none. `archive_alive`, asked while the
// log's lock is held, tells whether the archive is still there (a deletion in another process
// holds the lock while it removes the index file and the log). False with errno EINVAL, and
// nothing written, for a review that would not check (a time outside the review times, a
// position below 1, no rating).
bool AppendReview(const std::string& path, const ReviewEntry& entry,
                  const std::function<bool()>& archive_alive);

}  // namespace vocabrix::review
