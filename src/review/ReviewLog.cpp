#include "review/ReviewLog.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <string_view>

#include "study/ArchiveFiles.h"
#include "study/ByteStream.h"

namespace vocabrix::review {
namespace {

constexpr std::size_t kCheckedBytes = 14;

// CRC-16/CCITT-FALSE (polynomial 0x1021, initial value 0xFFFF), two bytes at a time: kCrc[0]
// is the usual table of a byte, kCrc[1] the same byte followed by a zero byte. Opening a review
// checks every record of the log, so the shorter chain of lookups counts.
using CrcTable = std::array<std::uint16_t, 256>;
constexpr std::array<CrcTable, 2> MakeCrcTables() {
  std::array<CrcTable, 2> tables{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    unsigned crc = byte << 8;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000) != 0 ? (crc << 1) ^ 0x1021 : crc << 1;
    tables[0][byte] = static_cast<std::uint16_t>(crc);
  }
  for (unsigned byte = 0; byte < 256; ++byte) {
    const unsigned crc = tables[0][byte];
    tables[1][byte] = static_cast<std::uint16_t>(((crc << 8) ^ tables[0][crc >> 8]) & 0xFFFF);
  }
  return tables;
}
constexpr std::array<CrcTable, 2> kCrc = MakeCrcTables();

std::uint16_t Check(const unsigned char* bytes) {
  static_assert(kCheckedBytes % 2 == 0);
  unsigned crc = 0xFFFF;
  for (std::size_t i = 0; i < kCheckedBytes; i += 2) {
    crc ^= static_cast<unsigned>(bytes[i]) << 8 | bytes[i + 1];
    crc = kCrc[1][crc >> 8] ^ kCrc[0][crc & 0xFF];
  }
  return static_cast<std::uint16_t>(crc);
}

// The reading of a log from an offset on, fed the file piece by piece: records that check are
// taken 16 bytes apart, and after one that does not, the next offset where one checks is looked
// for byte by byte (see ReviewLog.h).
class LogScanner {
 public:
  LogScanner(std::uint64_t from, const std::function<void(const ReviewEntry&)>& visit,
             ReviewLogRead& read)
      : pos_(from), visit_(visit), read_(read) {}

  // The offset the next piece starts at.
  std::uint64_t pos() const { return pos_; }

  // Takes the records of `piece`, the file's bytes from pos() on; the bytes of a record that
  // does not end inside the piece are left for the next one, which starts with them.
  void Scan(const unsigned char* piece, std::size_t size) {
    std::size_t at = 0;
    while (at + kReviewRecordSize <= size) {
      ReviewEntry entry;
      if (DecodeReview(piece + at, entry)) {
        Take(entry);
        at += kReviewRecordSize;
      } else {
        searching_ = true;
        ++at;
      }
    }
    pos_ += at;
  }

  // The file ends at `size`, fewer than 16 bytes after pos().
  void Finish(std::uint64_t size) {
    // After damage at the end the search stopped 15 bytes before the end, where a record that
    // is still being written may start.
    read_.damaged += searching_ ? 1 : 0;
    read_.torn = !searching_ && size > pos_;
    read_.end = pos_;
  }

 private:
  void Take(const ReviewEntry& entry) {
    read_.damaged += searching_ ? 1 : 0;
    searching_ = false;
    ++read_.records;
    visit_(entry);
  }

  std::uint64_t pos_;
  bool searching_ = false;  // past a record that did not check, no record found since
  const std::function<void(const ReviewEntry&)>& visit_;
  ReviewLogRead& read_;
};

}  // namespace

void EncodeReview(const ReviewEntry& entry, unsigned char (&bytes)[kReviewRecordSize]) {
  ByteWriter out(bytes, kReviewRecordSize);
  out.I32(entry.position);
  out.I64(entry.time);
  out.U8(static_cast<std::uint8_t>(entry.rating));
  out.U8(0);
  out.U16(Check(bytes));
}

bool DecodeReview(const unsigned char* bytes, ReviewEntry& entry) {
  // The zero byte and the rating first: a search through a long stretch of damage mostly stops
  // there.
  if (bytes[13] != 0 || !IsRating(bytes[12])) return false;
  ByteReader in(bytes, kReviewRecordSize);
  const int position = in.I32();
  const std::int64_t time = in.I64();
  const auto rating = static_cast<Rating>(in.U8());
  in.U8();
  if (position < 1 || !IsReviewTime(time) || in.U16() != Check(bytes)) return false;
  entry = {position, time, rating};
  return true;
}

bool ReadReviewLog(const std::string& path, std::uint64_t from,
                   const std::function<void(const ReviewEntry&)>& visit, ReviewLogRead& read,
                   std::size_t piece_size) {
  read = ReviewLogRead();
  OpenedFile file;
  if (!file.Open(path, OtherNames::kRefused)) {
    if (errno != ENOENT) return false;
    read.restarted = from > 0;
    return true;
  }
  read.device = file.device();
  read.inode = file.inode();
  std::uint64_t limit = file.size();
  if (limit < from) {
    read.restarted = true;
    from = 0;
  }
  LogScanner scanner(from, visit, read);
  std::vector<unsigned char> piece(static_cast<std::size_t>(
      std::min<std::uint64_t>(std::max(piece_size, kReviewRecordSize), limit - from)));
  while (limit - scanner.pos() >= kReviewRecordSize) {
    const auto want =
        static_cast<std::size_t>(std::min<std::uint64_t>(piece.size(), limit - scanner.pos()));
    const long got = file.ReadAt(scanner.pos(), piece.data(), want);
    if (got < 0) return false;
    if (static_cast<std::size_t>(got) < want)
      limit = scanner.pos() + static_cast<std::uint64_t>(got);
    scanner.Scan(piece.data(), static_cast<std::size_t>(got));
  }
  scanner.Finish(limit);
  return true;
}

bool ReadReviewLog(const std::string& path, ReviewLogContents& contents) {
  ReviewLogContents read;
  // Room for as many entries as the file has records, so that a log's vector grows once; at
  // most 16 MiB of it before the records are seen (a sparse file of any size has few).
  constexpr std::uintmax_t kMostReserved = std::uintmax_t{1} << 20;
  std::error_code unknown;
  const std::uintmax_t size = std::filesystem::file_size(path, unknown);
  if (!unknown) {
    read.entries.reserve(
        static_cast<std::size_t>(std::min(size / kReviewRecordSize, kMostReserved)));
  }
  ReviewLogRead counts;
  if (!ReadReviewLog(
          path, 0, [&read](const ReviewEntry& entry) { read.entries.push_back(entry); }, counts)) {
    return false;
  }
  read.skipped = static_cast<int>(std::min<std::int64_t>(counts.damaged, INT_MAX));
  read.torn = counts.torn;
  contents = std::move(read);
  return true;
}

bool AppendReview(const std::string& path, const ReviewEntry& entry,
                  const std::function<bool()>& archive_alive) {
  unsigned char bytes[kReviewRecordSize];
  EncodeReview(entry, bytes);
  ReviewEntry stored;
  if (!DecodeReview(bytes, stored)) {
    errno = EINVAL;
    return false;
  }
  return AppendRecord(
      path, std::string_view(reinterpret_cast<const char*>(bytes), sizeof bytes),
      [](const unsigned char* record) {
        ReviewEntry checked;
        return DecodeReview(record, checked);
      },
      archive_alive);
}

}  // namespace vocabrix::review
