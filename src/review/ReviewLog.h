// The review log of a study archive: every review appended as one record to a file of its own
// beside the archive's index file (CArchiveStore::ReviewLogPath), the truth from which each
// word's schedule is derived when a review opens. The archive's own index and data files are
// never touched by it.
//
// A record is 16 bytes, little-endian: the word's 1-based position in the archive (4 bytes),
// the review time in UTC seconds (8), the rating 1 to 4 (1), a zero byte, and a check of the 14
// bytes before it (CRC-16/CCITT-FALSE, 2). The file has no header. A part of a record at the
// end (a writer killed in the middle of its write, a full disk) is ignored, and the next append
// cuts it off; a whole record whose check or fields are wrong (damage) is skipped, and the
// records after it are read.
//
// The file is read and written as the store's files are (ArchiveFiles.h): never through a
// link, only a regular file, never one with another name, appends taking turns by the file's
// lock across processes. A long log is checked on helper threads, all done before the read
// returns. Errors arrive as false, with errno telling why.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "review/Fsrs.h"

namespace vocabrix::review {

struct ReviewEntry {
  int position = 0;  // 1-based, as vocabrix-cli and the study view count the words
  std::int64_t time = 0;
  Rating rating = Rating::Again;
};

inline constexpr std::size_t kReviewRecordSize = 16;
// The times a review can have: from 2000-01-01 00:00 UTC to before 2200-01-01 00:00 UTC.
inline constexpr std::int64_t kEarliestReviewTime = 946684800;
inline constexpr std::int64_t kLatestReviewTime = 7258118400;

void EncodeReview(const ReviewEntry& entry, unsigned char (&bytes)[kReviewRecordSize]);
// False for a record whose check fails, whose position is below 1 or whose rating is not 1-4.
bool DecodeReview(const unsigned char* bytes, ReviewEntry& entry);

struct ReviewLogContents {
  std::vector<ReviewEntry> entries;  // in file order
  int skipped = 0;                   // whole records that failed their check
  bool torn = false;                 // a part of a record at the end
};

// Reads the log at `path`; true with no entries when there is none yet. False when something
// that is not a regular file of one name has the log's name, or the file cannot be read.
bool ReadReviewLog(const std::string& path, ReviewLogContents& contents);

// Appends one review, creating the log when there is none. `archive_alive`, asked while the
// log's lock is held, tells whether the archive is still there (a deletion in another process
// holds the lock while it removes the index file and the log).
bool AppendReview(const std::string& path, const ReviewEntry& entry,
                  const std::function<bool()>& archive_alive);

}  // namespace vocabrix::review
