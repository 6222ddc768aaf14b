#include "study/ArchiveStore.h"

#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <random>

#include "app/DirList.h"
#include "app/TimeText.h"
#include "platform/text/Gbk.h"
#include "study/ArchiveFiles.h"

namespace vocabrix {
namespace {

// The word list of a category in the archive's order: shuffled or alphabetical.
std::string ArchiveWordsSql(int category, int order) {
  return FormatSql("%s WHERE %s ORDER BY %s", kWordListSelect, CategoryCondition(category).c_str(),
                   order == 1 ? "RANDOM()" : "LOWER(d_word)");
}

// Names are drawn again on a clash; this many tries cannot all clash by chance.
constexpr int kNameAttempts = 100;
// Records read at once while scanning a data file for hard words.
constexpr int kScanChunk = 1024;

bool ReadHeader(const std::string& path, ArchiveHeader& header) {
  unsigned char bytes[kArchiveHeaderSize];
  if (!ReadFileAt(path, 0, bytes, sizeof bytes)) return false;
  DecodeHeader(bytes, header);
  return true;
}

std::string EncodedHeader(const ArchiveHeader& header) {
  unsigned char bytes[kArchiveHeaderSize];
  EncodeHeader(header, bytes);
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// A cell cut to fit a record field without splitting a double-byte character, so that every
// text of an archive (and of its exports) is whole GBK.
template <std::size_t N>
void CopyWholeCharacters(const QueryTable& table, int row, int column, char (&field)[N]) {
  const char* cell = table.Cell(row, column);
  CopyToField(field, CutAtCharBoundary(cell ? cell : "", N - 1));
}

int RecordsHeld(const ArchiveHeader& header) {
  return std::max(header.total_words, 0);
}

// Decodes `count` records read from record number `first` on, fixing each offset to the
// record's real position, and hands them to `deliver`; stops when it returns false.
template <typename Deliver>
void DecodeRecords(const std::vector<unsigned char>& bytes, int first, int count, Deliver deliver) {
  WordRecord record;
  for (int i = 0; i < count; ++i) {
    DecodeRecord(bytes.data() + static_cast<std::size_t>(i) * kWordRecordSize, record);
    int number = first + i;
    record.offset = number * static_cast<int>(kWordRecordSize);
    if (!deliver(record, number + 1)) return;
  }
}

}  // namespace

bool IsIndexFileName(std::string_view file_name) {
  return file_name.size() >= 4 && ::strncasecmp(file_name.data(), "idx_", 4) == 0;
}

bool IsThemeLengthValid(std::string_view theme) {
  return theme.size() >= kMinThemeBytes && theme.size() <= kMaxThemeBytes;
}

CArchiveStore::CArchiveStore(const DictConnection& db, std::string program_dir, Clock clock,
                             RandomSource random)
    : db_(db),
      study_dir_(std::move(program_dir)),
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

std::string CArchiveStore::DataFilePath(const ArchiveHeader& header) const {
  std::string_view name = FieldText(header.data_file);
  if (!IsPlainFileName(name)) return {};
  return study_dir_ + std::string(name);
}

std::string CArchiveStore::CreateNamedFile(const char* prefix, std::string_view data) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    char name[64];
    std::snprintf(name, sizeof name, "%s%s_%06d", prefix,
                  FormatTimeText(clock_(), kTimeCompact).c_str(), random_() & 0x7FFF);
    if (CreateFileExclusive(study_dir_ + name, data)) return name;
    if (errno != EEXIST) return {};
  }
  return {};
}

bool CArchiveStore::CreateArchive(std::string_view name, int category, int order,
                                  ArchiveEntry& entry) {
  if (category < 0 || category >= kCategoryCount || (order != 0 && order != 1)) return false;
  std::string created = FormatTimeText(clock_(), kTimeDate);
  QueryTable table;
  if (!table.Run(db_, ArchiveWordsSql(category, order))) {
    return false;
  }

  std::string data(static_cast<std::size_t>(table.rows()) * kWordRecordSize, '\0');
  for (int r = 0; r < table.rows(); ++r) {
    WordRecord record;
    record.offset = r * static_cast<int>(kWordRecordSize);
    record.word_id = table.IntCell(r, 0);
    CopyWholeCharacters(table, r, 1, record.word);
    CopyWholeCharacters(table, r, 2, record.phonetic);
    record.voice = static_cast<std::uint8_t>(table.IntCell(r, 3) & 0xFF);
    CopyWholeCharacters(table, r, 4, record.explanation);
    EncodeRecord(record, reinterpret_cast<unsigned char*>(data.data()) + record.offset);
  }

  // The data file goes first, so that an index file only ever names a complete data file.
  std::string data_name = CreateNamedFile("dat_", data);
  if (data_name.empty()) return false;

  ArchiveHeader header;
  header.total_words = table.rows();
  header.unlearned_count = table.rows();
  header.category = static_cast<std::uint8_t>(category);
  header.order = static_cast<std::uint8_t>(order);
  CopyToField(header.name, name);
  CopyToField(header.created, created);
  CopyToField(header.data_file, data_name);
  std::string index_name = CreateNamedFile("idx_", EncodedHeader(header));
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
  // A header that names no plain file has no data file the store may touch.
  std::string data_path = DataFilePath(header);
  if (!data_path.empty() && ::unlink(data_path.c_str()) != 0 && errno != ENOENT) return false;
  return ::unlink(index_path.c_str()) == 0;
}

bool CArchiveStore::OpenArchive(StudyArchive& archive, const std::string& index_path) const {
  ArchiveHeader header;
  if (!ReadHeader(index_path, header)) return false;
  header.total_words = std::clamp(header.total_words, 0, kMaxArchiveWords);
  header.unlearned_count = std::max(header.unlearned_count, 0);
  header.hard_count = std::max(header.hard_count, 0);
  archive.index_path = index_path;
  archive.header = header;
  return true;
}

int CArchiveStore::PageCount(const StudyArchive& archive) {
  return RecordsHeld(archive.header) / kRecordsPerPage + 1;
}

bool CArchiveStore::ReadPage(const StudyArchive& archive, int page, const RecordSink& sink) const {
  std::string path = DataFilePath(archive.header);
  if (path.empty()) return false;
  // A page past the last one is empty; testing that first keeps page * 200 within an int.
  const int held = RecordsHeld(archive.header);
  const int index = std::max(page, 0);
  const int first = index <= held / kRecordsPerPage ? index * kRecordsPerPage : held;
  const int count = std::clamp(held - first, 0, kRecordsPerPage);
  std::vector<unsigned char> bytes(static_cast<std::size_t>(count) * kWordRecordSize);
  long got = ReadFileSome(path, static_cast<std::size_t>(first) * kWordRecordSize, bytes.data(),
                          bytes.size());
  if (got < 0) return false;
  DecodeRecords(bytes, first, static_cast<int>(got / static_cast<long>(kWordRecordSize)),
                [&](const WordRecord& record, int position) {
                  sink(record, position);
                  return true;
                });
  return true;
}

bool CArchiveStore::ReadHardWords(const StudyArchive& archive, const RecordSink& sink) const {
  std::string path = DataFilePath(archive.header);
  if (path.empty()) return false;
  int limit = std::max(archive.header.hard_count, 0);
  int total = RecordsHeld(archive.header);
  int delivered = 0;
  std::vector<unsigned char> bytes(static_cast<std::size_t>(kScanChunk) * kWordRecordSize);
  for (int first = 0; first < total && delivered < limit; first += kScanChunk) {
    std::size_t want =
        static_cast<std::size_t>(std::min(kScanChunk, total - first)) * kWordRecordSize;
    long got =
        ReadFileSome(path, static_cast<std::size_t>(first) * kWordRecordSize, bytes.data(), want);
    if (got < 0) return first > 0;
    int count = static_cast<int>(got / static_cast<long>(kWordRecordSize));
    DecodeRecords(bytes, first, count, [&](const WordRecord& record, int position) {
      if (record.hard == 0) return true;
      sink(record, position);
      return ++delivered < limit;
    });
    if (static_cast<std::size_t>(got) < want) break;  // the file ends here
  }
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
  std::string path = DataFilePath(archive.header);
  constexpr int kSize = static_cast<int>(kWordRecordSize);
  if (path.empty() || record_offset < 0 || record_offset % kSize != 0 ||
      record_offset / kSize >= RecordsHeld(archive.header)) {
    return false;
  }
  const std::size_t at = static_cast<std::size_t>(record_offset) + mark_byte;
  unsigned char current = 0;
  if (!ReadFileAt(path, at, &current, 1)) return false;
  const unsigned char value = flag != 0 ? 1 : 0;
  // Counts change only with the mark itself, so a repeated mark must not move them.
  if ((current != 0) == (value != 0)) return true;
  if (!WriteByteAt(path, at, value)) return false;

  StudyArchive updated = archive;
  ArchiveHeader& h = updated.header;
  if (mark_byte == kLearnedByte) {
    if (value) {
      if (h.unlearned_count > 0) --h.unlearned_count;
      h.last_learned = record_offset / kSize;
    } else {
      ++h.unlearned_count;
    }
  } else {
    if (value) {
      ++h.hard_count;
    } else if (h.hard_count > 0) {
      --h.hard_count;
    }
  }
  if (!SaveHeader(updated)) {
    WriteByteAt(path, at, current);  // put the mark back so that counts and marks agree
    return false;
  }
  archive.header = updated.header;
  return true;
}

bool CArchiveStore::SaveHeader(const StudyArchive& archive) const {
  return ReplaceFileAtomically(archive.index_path, EncodedHeader(archive.header));
}

}  // namespace vocabrix
