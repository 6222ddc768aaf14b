#include "study/ArchiveStore.h"

#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <random>

#include "app/DirList.h"
#include "app/TimeText.h"
#include "platform/text/Gbk.h"
#include "study/ArchiveFiles.h"

namespace vocabrix {
namespace {

// The word list of a category in the archive's order: shuffled or alphabetical.
std::string ArchiveWordsSql(int category, ArchiveOrder order) {
  return FormatSql("%s WHERE %s ORDER BY %s", kWordListSelect, CategoryCondition(category).c_str(),
                   order == ArchiveOrder::Shuffled ? "RANDOM()" : "LOWER(d_word)");
}

// Names are drawn again on a clash; this many tries cannot all clash by chance.
constexpr int kNameAttempts = 100;
// Records read at once while scanning a data file: one read holds the largest category.
constexpr int kScanChunk = 8192;

// An index file may have other names: it is never written in place (a save renames a new file
// over it), so nothing reaches another file through one.
bool ReadHeader(const std::string& path, ArchiveHeader& header) {
  unsigned char bytes[kArchiveHeaderSize];
  if (!ReadFileAt(path, 0, bytes, sizeof bytes, OtherNames::kAllowed)) return false;
  DecodeHeader(bytes, header);
  return true;
}

std::string EncodedHeader(const ArchiveHeader& header) {
  unsigned char bytes[kArchiveHeaderSize];
  EncodeHeader(header, bytes);
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// The name of the data file in `header`; empty when it holds no valid data file name. A field
// without its terminating NUL is damaged: its 256 bytes are no name the file system takes.
std::string_view DataFileName(const ArchiveHeader& header) {
  std::string_view name = FieldText(header.data_file);
  if (name.size() >= sizeof header.data_file || !IsDataFileName(name)) return {};
  return name;
}

// The data file named in `header`, beside the index file `index_path`; empty when the header
// holds no valid data file name.
std::string DataFileBeside(const std::string& index_path, const ArchiveHeader& header) {
  std::string_view name = DataFileName(header);
  return name.empty() ? std::string() : DirectoryOf(index_path) + std::string(name);
}

int RecordsHeld(const ArchiveHeader& header) {
  return std::max(header.total_words, 0);
}

// Record number `number` decoded from its bytes, with `offset` set to its real position.
WordRecord RecordAt(const unsigned char* bytes, int number) {
  WordRecord record;
  DecodeRecord(bytes, record);
  record.offset = number * static_cast<int>(kWordRecordSize);
  return record;
}

// Reads the records of the data file at `path` from the first on, at most `total` of them, in
// chunks, and hands each chunk to `visit(bytes, first, count)` until it returns false or the
// file ends. The file is opened even when `total` is 0. False when it cannot be opened or read.
template <typename Visit>
bool ScanRecords(const std::string& path, int total, Visit visit) {
  std::vector<unsigned char> bytes(static_cast<std::size_t>(std::min(total, kScanChunk)) *
                                   kWordRecordSize);
  int first = 0;
  do {
    const int want = std::min(kScanChunk, total - first);
    const std::size_t want_bytes = static_cast<std::size_t>(want) * kWordRecordSize;
    long got = ReadFileSome(path, static_cast<std::size_t>(first) * kWordRecordSize, bytes.data(),
                            want_bytes, OtherNames::kRefused);
    if (got < 0) return false;
    if (!visit(bytes.data(), first, static_cast<int>(got / static_cast<long>(kWordRecordSize))) ||
        static_cast<std::size_t>(got) < want_bytes) {
      break;  // enough, or the file ends here
    }
    first += want;
  } while (first < total);
  return true;
}

// The marks of the records a data file holds, counted from their bytes.
struct MarkCounts {
  int records = 0;
  int learned = 0;
  int hard = 0;
};

bool CountMarks(const std::string& path, int total, MarkCounts& counts) {
  return ScanRecords(path, total, [&](const unsigned char* bytes, int, int count) {
    for (int i = 0; i < count; ++i) {
      const unsigned char* record = bytes + static_cast<std::size_t>(i) * kWordRecordSize;
      counts.learned += record[kLearnedByte] != 0 ? 1 : 0;
      counts.hard += record[kHardByte] != 0 ? 1 : 0;
    }
    counts.records += count;
    return true;
  });
}

// True when the data file holds all `total` records.
bool HoldsRecords(const std::string& path, int total) {
  unsigned char last = 0;
  return total <= 0 || ReadFileAt(path, static_cast<std::size_t>(total) * kWordRecordSize - 1,
                                  &last, 1, OtherNames::kRefused);
}

// The "dat_" entries of a study folder and the data file names its index files give.
struct FolderNames {
  std::vector<std::string> data_files;
  std::vector<std::string> named;
};

// The names in the study folder `dir`, or nothing when an entry named like an index file cannot
// be read as a whole header (damaged, being written by another program, not a regular file) or
// the folder cannot be listed: what the folder's index files name is then unknown.
std::optional<FolderNames> ReadFolderNames(const std::string& dir) {
  DirListing* listing = DirOpen(dir.c_str());
  if (!listing) return std::nullopt;
  FolderNames names;
  bool known = true;
  while (const DirEntry* found = DirNext(listing)) {
    std::string_view name(found->name, found->name_len);
    if (IsDataFileName(name)) {
      names.data_files.emplace_back(name);
      continue;
    }
    if (!IsIndexFileName(name)) continue;
    ArchiveHeader header;
    if (!ReadHeader(dir + std::string(name), header)) {
      known = false;
      break;
    }
    if (std::string_view data = DataFileName(header); !data.empty()) {
      names.named.emplace_back(data);
    }
  }
  DirClose(listing);
  return known ? std::optional(std::move(names)) : std::nullopt;
}

// True when `names` holds `data_file`. Letter case is ignored, as the index file names are:
// on a file system that ignores it a header may spell its data file otherwise than the listing
// does, and a data file is better kept for nothing than removed from under its archive.
bool IsNamed(const std::vector<std::string>& names, std::string_view data_file) {
  return std::ranges::any_of(names, [data_file](const std::string& name) {
    return name.size() == data_file.size() &&
           ::strncasecmp(name.data(), data_file.data(), name.size()) == 0;
  });
}

// Removes the data files of `dir` that no index file names and whose lock nobody holds: those
// of creations killed before their index file existed (see the top of ArchiveStore.h).
void RemoveOrphanedDataFiles(const std::string& dir) {
  const std::optional<FolderNames> folder = ReadFolderNames(dir);
  if (!folder) return;
  for (const std::string& data_file : folder->data_files) {
    if (IsNamed(folder->named, data_file)) continue;
    // With the lock taken no creation can still be making this file; but one may have finished
    // since the folder was read, its index file naming the file: the index files are read again.
    RemoveUnlessHeld(dir + data_file, [&dir, &data_file] {
      const std::optional<FolderNames> now = ReadFolderNames(dir);
      return now && !IsNamed(now->named, data_file);
    });
  }
}

}  // namespace

bool IsIndexFileName(std::string_view file_name) {
  return file_name.size() >= 4 && ::strncasecmp(file_name.data(), "idx_", 4) == 0;
}

bool IsDataFileName(std::string_view file_name) {
  return file_name.starts_with("dat_") && IsPlainFileName(file_name);
}

bool IsThemeLengthValid(std::string_view theme) {
  return theme.size() >= kMinThemeBytes && theme.size() <= kMaxThemeBytes;
}

CArchiveStore::CArchiveStore(const DictConnection& db, std::string study_home, Clock clock,
                             RandomSource random)
    : db_(db),
      study_dir_(std::move(study_home)),
      clock_(std::move(clock)),
      random_(std::move(random)) {
  if (!study_dir_.empty() && study_dir_.back() != '/') study_dir_ += '/';
  study_dir_ += "study/";
  if (!clock_) clock_ = [] { return std::time(nullptr); };
  if (!random_) {
    auto engine = std::make_shared<std::mt19937>(std::random_device{}());
    random_ = [engine] { return static_cast<int>((*engine)() & 0x7FFF); };
  }
}

std::string CArchiveStore::DataFilePath(const StudyArchive& archive) {
  return DataFileBeside(archive.index_path, archive.header);
}

std::string CArchiveStore::CreateNamedFile(const char* prefix, std::string_view data,
                                           HeldLock* lock) {
  auto draw_name = [this, prefix] {
    char name[64];
    std::snprintf(name, sizeof name, "%s%s_%06d", prefix,
                  FormatTimeText(clock_(), kTimeCompact).c_str(), random_() & 0x7FFF);
    return std::string(name);
  };
  return CreateFileWhole(study_dir_, data, draw_name, kNameAttempts, lock);
}

bool CArchiveStore::CreateArchive(std::string_view name, int category, ArchiveOrder order,
                                  ArchiveEntry& entry) {
  if (category < 0 || category >= kCategoryCount ||
      (order != ArchiveOrder::Alphabetical && order != ArchiveOrder::Shuffled)) {
    return false;
  }
  std::string created = FormatTimeText(clock_(), kTimeDate);
  QueryTable table;
  if (!table.Run(db_, ArchiveWordsSql(category, order))) {
    return false;
  }

  std::string data(static_cast<std::size_t>(table.rows()) * kWordRecordSize, '\0');
  for (int r = 0; r < table.rows(); ++r) {
    // Every text of an archive (and of its exports) is whole GBK.
    const WordRow word = ReadWordRow(table, r, FieldCut::kWholeCharacters);
    WordRecord record;
    record.offset = r * static_cast<int>(kWordRecordSize);
    record.word_id = word.d_id;
    CopyToField(record.word, FieldText(word.d_word));
    CopyToField(record.phonetic, FieldText(word.d_symbol));
    record.voice = static_cast<std::uint8_t>(word.d_voice & 0xFF);
    CopyToField(record.explanation, FieldText(word.d_comment));
    EncodeRecord(record, reinterpret_cast<unsigned char*>(data.data()) + record.offset);
  }

  // The data file goes first, so that an index file only ever names a complete data file. Its
  // lock stays held until the index file exists (or the data file is removed again): a listing
  // in any process leaves it alone meanwhile.
  HeldLock data_lock;
  std::string data_name = CreateNamedFile("dat_", data, &data_lock);
  if (data_name.empty()) return false;

  ArchiveHeader header;
  header.total_words = table.rows();
  header.unlearned_count = table.rows();
  header.category = static_cast<std::uint8_t>(category);
  header.order = static_cast<std::uint8_t>(order);
  CopyToField(header.name, name);
  CopyToField(header.created, created);
  CopyToField(header.data_file, data_name);
  std::string index_name = CreateNamedFile("idx_", EncodedHeader(header), nullptr);
  if (index_name.empty()) {
    ::unlink((study_dir_ + data_name).c_str());
    return false;
  }
  entry.index_path = study_dir_ + index_name;
  entry.name = FieldText(header.name);
  entry.category = category;
  entry.created = FieldText(header.created);
  return true;
}

std::vector<ArchiveEntry> CArchiveStore::ListArchives() const {
  std::vector<ArchiveEntry> entries;
  RemoveStaleTemporaries(study_dir_);
  RemoveOrphanedDataFiles(study_dir_);
  DirListing* listing = DirOpen(study_dir_.c_str());
  while (const DirEntry* found = DirNext(listing)) {
    std::string_view name = FieldText(found->name);
    if (!IsIndexFileName(name)) continue;
    std::string path = study_dir_ + std::string(name);
    ArchiveHeader header;
    if (!ReadHeader(path, header)) continue;
    entries.push_back({path, std::string(FieldText(header.name)), header.category,
                       std::string(FieldText(header.created))});
  }
  DirClose(listing);
  return entries;
}

bool CArchiveStore::DeleteArchive(const std::string& index_path) const {
  ArchiveHeader header;
  if (!ReadHeader(index_path, header)) return false;
  // A header that names no valid data file has no data file the store may touch. A directory
  // under the data file's name is not the archive's to remove.
  std::string data_path = DataFileBeside(index_path, header);
  if (!data_path.empty() && ::unlink(data_path.c_str()) != 0 && errno != ENOENT &&
      errno != EISDIR) {
    return false;
  }
  return ::unlink(index_path.c_str()) == 0;
}

bool CArchiveStore::OpenArchive(StudyArchive& archive, const std::string& index_path) const {
  StudyArchive opened{index_path, {}};
  if (!ReadHeader(index_path, opened.header)) return false;
  const ArchiveHeader stored = opened.header;
  ArchiveHeader& h = opened.header;
  h.total_words = std::clamp(h.total_words, 0, kMaxArchiveWords);
  // A save whose process died before its rename left its temporary file in this folder.
  RemoveStaleTemporaries(DirectoryOf(index_path));
  // The marks are the truth: counts that disagree with them (a mark killed between its byte and
  // its header, a damaged header) are taken from the marks and saved. A folder that cannot be
  // written still opens, with the right counts in memory.
  MarkCounts marks;
  const std::string data_path = DataFilePath(opened);
  if (!data_path.empty() && CountMarks(data_path, h.total_words, marks)) {
    h.unlearned_count = marks.records - marks.learned;
    h.hard_count = marks.hard;
    if (h.unlearned_count != stored.unlearned_count || h.hard_count != stored.hard_count) {
      SaveHeader(opened);
    }
  } else {
    h.unlearned_count = std::max(h.unlearned_count, 0);
    h.hard_count = std::max(h.hard_count, 0);
  }
  archive = opened;
  return true;
}

int CArchiveStore::PageCount(const StudyArchive& archive) {
  return RecordsHeld(archive.header) / kRecordsPerPage + 1;
}

bool CArchiveStore::ReadPage(const StudyArchive& archive, int page, const RecordSink& sink,
                             bool* complete) const {
  if (complete) *complete = false;
  std::string path = DataFilePath(archive);
  if (path.empty()) return false;
  // A page past the last one is empty; testing that first keeps page * 200 within an int.
  const int held = RecordsHeld(archive.header);
  const int index = std::max(page, 0);
  const int first = index <= held / kRecordsPerPage ? index * kRecordsPerPage : held;
  const int count = std::clamp(held - first, 0, kRecordsPerPage);
  std::vector<unsigned char> bytes(static_cast<std::size_t>(count) * kWordRecordSize);
  long got = ReadFileSome(path, static_cast<std::size_t>(first) * kWordRecordSize, bytes.data(),
                          bytes.size(), OtherNames::kRefused);
  if (got < 0) return false;
  const int read = static_cast<int>(got / static_cast<long>(kWordRecordSize));
  for (int i = 0; i < read; ++i) {
    sink(RecordAt(bytes.data() + static_cast<std::size_t>(i) * kWordRecordSize, first + i),
         first + i + 1);
  }
  if (complete) *complete = read == count && HoldsRecords(path, held);
  return true;
}

bool CArchiveStore::ReadHardWords(const StudyArchive& archive, const RecordSink& sink,
                                  bool* complete) const {
  if (complete) *complete = false;
  std::string path = DataFilePath(archive);
  if (path.empty()) return false;
  const int limit = std::max(archive.header.hard_count, 0);
  const int total = RecordsHeld(archive.header);
  int delivered = 0;
  // With nothing to deliver the file is only opened, not read.
  bool read = ScanRecords(
      path, limit > 0 ? total : 0, [&](const unsigned char* bytes, int first, int count) {
        for (int i = 0; i < count && delivered < limit; ++i) {
          const unsigned char* record = bytes + static_cast<std::size_t>(i) * kWordRecordSize;
          if (record[kHardByte] == 0) continue;
          sink(RecordAt(record, first + i), first + i + 1);
          ++delivered;
        }
        return delivered < limit;
      });
  if (!read) return false;
  if (complete) *complete = HoldsRecords(path, total);
  return true;
}

bool CArchiveStore::SetLearned(StudyArchive& archive, int record_offset, int flag) const {
  return SetMark(archive, record_offset, flag, kLearnedByte);
}

bool CArchiveStore::SetHard(StudyArchive& archive, int record_offset, int flag) const {
  return SetMark(archive, record_offset, flag, kHardByte);
}

bool CArchiveStore::SetMark(StudyArchive& archive, int record_offset, int flag,
                            std::size_t mark_byte) const {
  std::string path = DataFilePath(archive);
  constexpr int kSize = static_cast<int>(kWordRecordSize);
  if (path.empty() || record_offset < 0 || record_offset % kSize != 0 ||
      record_offset / kSize >= RecordsHeld(archive.header)) {
    return false;
  }
  // Only a whole record takes a mark: the reads deliver no part of one, and opening counts the
  // marks of whole records only, so a mark in a cut record would move a count for nothing.
  if (!HoldsRecords(path, record_offset / kSize + 1)) return false;
  const std::size_t at = static_cast<std::size_t>(record_offset) + mark_byte;
  unsigned char current = 0;
  if (!ReadFileAt(path, at, &current, 1, OtherNames::kRefused)) return false;
  const unsigned char value = flag != 0 ? 1 : 0;
  // Counts change only with the mark itself, so a repeated mark must not move them.
  if ((current != 0) == (value != 0)) return true;
  if (!WriteByteAt(path, at, value)) return false;

  StudyArchive updated = archive;
  ArchiveHeader& h = updated.header;
  // A count moves by one and stays within 0 and INT_MAX, whatever a damaged header held.
  auto step = [](std::int32_t& count, bool up) {
    if (up && count < std::numeric_limits<std::int32_t>::max()) ++count;
    if (!up && count > 0) --count;
  };
  if (mark_byte == kLearnedByte) {
    step(h.unlearned_count, value == 0);
    if (value) h.last_learned = record_offset / kSize;
  } else {
    step(h.hard_count, value != 0);
  }
  if (!SaveHeader(updated)) {
    WriteByteAt(path, at, current);  // put the mark back so that counts and marks agree
    return false;
  }
  archive.header = updated.header;
  return true;
}

bool CArchiveStore::SaveHeader(const StudyArchive& archive) const {
  // While the index file is renamed over, a listing may miss its name on some file systems; the
  // shared lock keeps a listing's sweep from taking the data file for an orphan meanwhile.
  const std::string data_path = DataFilePath(archive);
  const HeldLock data_lock = data_path.empty() ? HeldLock() : LockShared(data_path);
  // Only an existing index file of the same archive is replaced: a header saved under another
  // archive's index path, or where the index file is gone, would otherwise make a second index
  // file of this archive's data file, and deleting that one would delete the data.
  ArchiveHeader stored;
  if (!ReadHeader(archive.index_path, stored) ||
      std::memcmp(stored.data_file, archive.header.data_file, sizeof stored.data_file) != 0) {
    return false;
  }
  return ReplaceFileAtomically(archive.index_path, EncodedHeader(archive.header));
}

bool CArchiveStore::ListArchives(std::vector<ArchiveEntry>& entries) const {
  // The listing (DirOpen) takes a missing folder for an empty one, as the archive manager
  // wants; here the folder must first open as a readable directory.
  const int folder = ::open(study_dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return false;
  ::close(folder);
  entries = ListArchives();
  return true;
}

}  // namespace vocabrix
