// The study archive store: creates archives from the dictionary, lists and deletes them, and
// serves the study view (header, pages of 200 records, the hard words, marks).
//
// An archive is an index file "idx_<time>_<number>" holding one ArchiveHeader and a data file
// "dat_<time>_<number>" holding its WordRecords, both in the study/ folder of the archives' home
// (the program directory, or the per-user folder of app/StudyHome.h; the store does not create
// the folder). Beside them a review log "rev_<time>_<number>" may hold the archive's reviews
// (written and read by src/review); the store only removes it, with its archive. The store keeps
// no file open between calls and no state beyond what the caller passes in; the database, the
// archives' home, the clock and the random numbers of the file names are given to it. Operations
// report failure as false (or an empty result) and never throw. Only the user-interface thread
// uses it.
//
// The store trusts nothing it reads: a data file is only ever looked for beside its index file
// (in the index file's own folder, so that a copy of an index file elsewhere never reaches the
// live archive's data) under the "dat_" name in the header and never through a symbolic link;
// records are read only as far as the file holds them. The marks are the truth and the counts
// follow them: a mark that cannot be stored changes no count, and opening an archive recounts
// the marks, so that a mark killed between its byte and its header is repaired.
//
// Several processes may use one study folder at once (the program and vocabrix-cli), and any of
// them may be killed at any moment. A creation writes the data file, then the index file that
// names it; a kill between the two would leave a data file that nothing names, so listing the
// folder removes such orphans. Creation and that sweep tell each other apart by the data file's
// lock (flock): a file name appears only once its file is whole, and a data file appears already
// locked by its creator, who holds the lock until the index file naming it exists (or the data
// file is removed again). The sweep removes a "dat_" regular file only when every index file
// of the folder could be read, none names it, its lock can be taken (its creator is done or
// dead), and, with the lock held, the index files read again still do not name it. A header
// save holds a shared lock of the data file while it renames the index file, so that the sweep
// never reads the folder while an index file naming its candidate is being replaced.
#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Database.h"
#include "study/ArchiveFormat.h"

namespace vocabrix {

class HeldLock;

// One listed archive.
struct ArchiveEntry {
  std::string index_path;  // full path of the index file
  std::string name;        // the theme, GBK
  int category = 0;
  std::string created;  // "YYYY-MM-DD"
};

// The archive a study view has open: its index path and a copy of its header.
struct StudyArchive {
  std::string index_path;
  ArchiveHeader header;
};

inline constexpr int kRecordsPerPage = 200;
// The highest total_words that opening keeps, and the most hard words a list shows.
inline constexpr int kMaxArchiveWords = 65535;
inline constexpr int kMaxHardWords = 20000;
// Theme lengths in GBK bytes that the archive manager accepts.
inline constexpr std::size_t kMinThemeBytes = 2;
inline constexpr std::size_t kMaxThemeBytes = 254;
// True for the name of an index file: it begins with "idx_", in any letter case.
bool IsIndexFileName(std::string_view file_name);
// True for a name a header may give its data file: a plain file name (no folder, not "." or
// "..") that begins with "dat_", so that it can never name an index file or leave the folder.
bool IsDataFileName(std::string_view file_name);

// True for the name of a review log: a plain file name that begins with "rev_".
bool IsReviewLogName(std::string_view file_name);

// True when a theme (GBK, as typed) has an accepted length.
bool IsThemeLengthValid(std::string_view theme);

// Receives records one by one with their 1-based position in the archive.
using RecordSink = std::function<void(const WordRecord& record, int position)>;

class CArchiveStore {
 public:
  using Clock = std::function<std::time_t()>;
  // Draws a number from 0 to 32767 for a file name.
  using RandomSource = std::function<int()>;

  // `study_home` is the folder whose study/ holds the archives (a missing final '/' is added).
  // Without a clock the system time is used; without a random source a seeded generator.
  CArchiveStore(const DictConnection& db, std::string study_home, Clock clock = {},
                RandomSource random = {});

  // Builds a new archive of `category` (0 to 10) in `order` named `name`; an order other than
  // the two named ones is refused. Every write is checked: on any failure nothing is left
  // behind and the result is false. An existing file is never overwritten, and neither file's name
  // appears before the file is whole. Both files get the permission bits 0644 less the umask.
  bool CreateArchive(std::string_view name, int category, ArchiveOrder order, ArchiveEntry& entry);
  // Every archive whose index file holds a whole header, in directory order. Stale temporary
  // files of killed saves and creations in study/ are removed first, and so are the data files
  // of killed creations (no index file names them; see the top of this file) and the review logs
  // of deleted archives (no index file has their name). While an entry named like an index file
  // cannot be read whole, no data file or log is removed.
  std::vector<ArchiveEntry> ListArchives() const;
  // The same for a caller that must tell a study folder it cannot list from an empty one (the
  // form above returns no entries for both): false, with errno set and `entries` untouched,
  // when the study folder cannot be opened for reading (missing, not a folder, no permission).
  bool ListArchives(std::vector<ArchiveEntry>& entries) const;
  // Removes the data file named in the header (when it is a data file name, beside the index
  // file), then the index file and the review log (ReviewLogPath). A data file that is already
  // gone, or not a file, counts as removed, and a header that names no valid data file (a
  // damaged archive) loses only its index file and log: an archive whose header can be read
  // can always be deleted. False, with every file kept, when the header cannot be read or the
  // data file cannot be removed. The log's lock is held from before the index file goes until
  // the log is gone, so that a review stored meanwhile by another process either goes in
  // before or finds the archive gone; a log that a killed deletion leaves is removed by the
  // next listing.
  bool DeleteArchive(const std::string& index_path) const;

  // Reads the header of `index_path`; false when fewer than 560 bytes can be read. total_words
  // is capped at 65535 in memory. The counts are recounted from the marks of the records the
  // data file holds (unlearned_count = records held - learned marks), and a header whose
  // counts disagree is saved with the recount; without a readable data file counts below 0
  // are taken as 0, in memory. Stale temporary files of killed saves in the index file's
  // folder are removed (RemoveStaleTemporaries).
  bool OpenArchive(StudyArchive& archive, const std::string& index_path) const;
  static int PageCount(const StudyArchive& archive);
  // Delivers the records of page `page` (from 0) in file order; false when the data file
  // cannot be opened or read. Only records below total_words that the file holds are
  // delivered, and each with `offset` set to its real position in the file. `complete`, when
  // given, is set to whether the data file holds all total_words records: a caller that must
  // not pass on part of an archive (an export) fails when it is false, a view shows what is
  // there.
  bool ReadPage(const StudyArchive& archive, int page, const RecordSink& sink,
                bool* complete = nullptr) const;
  // Delivers the records marked hard, in file order, at most hard_count of them; false when
  // the data file cannot be opened or read. `complete` as for ReadPage.
  bool ReadHardWords(const StudyArchive& archive, const RecordSink& sink,
                     bool* complete = nullptr) const;
  // Store one mark of the record at byte position `record_offset`, adjust the counts (by one,
  // staying within 0 and INT_MAX) and rewrite the header. A mark the record already has
  // changes nothing. False (with the
  // archive and both files as they were) when the record is not whole in the data file or a
  // write fails.
  bool SetLearned(StudyArchive& archive, int record_offset, int flag) const;
  bool SetHard(StudyArchive& archive, int record_offset, int flag) const;
  // Replaces the index file with the header in memory, atomically. Only the archive's own index
  // file is replaced, never made: false, with nothing written, when no regular file with a
  // whole header is at `index_path` or when it names another data file (its data_file field
  // differs from the header's).
  bool SaveHeader(const StudyArchive& archive) const;

  // The dictionary the archives are made from.
  const DictConnection& db() const { return db_; }
  // The study folder, ending with '/'.
  const std::string& study_dir() const { return study_dir_; }
  // The data file of an archive: the name in its header, in the folder of its index file;
  // empty when the header holds no valid data file name (IsDataFileName, NUL-terminated).
  static std::string DataFilePath(const StudyArchive& archive);
  // The review log of the archive whose index file is `index_path`: beside it, named "rev_" and
  // what follows "idx_" in the index file's name. The review library writes and reads it; the
  // store only removes it, with its archive.
  static std::string ReviewLogPath(const std::string& index_path);

 private:
  bool SetMark(StudyArchive& archive, int record_offset, int flag, std::size_t mark_byte) const;
  // Creates a new file "<prefix><time>_<number>" with `data`, drawing numbers until a name is
  // free; returns its name, or empty on failure. `lock` as for CreateFileWhole.
  std::string CreateNamedFile(const char* prefix, std::string_view data, HeldLock* lock);

  const DictConnection& db_;
  std::string study_dir_;
  Clock clock_;
  RandomSource random_;
};

}  // namespace vocabrix
