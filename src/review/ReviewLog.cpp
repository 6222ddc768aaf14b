#include "review/ReviewLog.h"

#include <array>
#include <cerrno>
#include <string_view>

#include "review/Parts.h"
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
  ByteReader in(bytes, kReviewRecordSize);
  const int position = in.I32();
  const std::int64_t time = in.I64();
  const int rating = in.U8();
  const int zero = in.U8();
  if (in.U16() != Check(bytes) || position < 1 || !IsRating(rating) || zero != 0) return false;
  entry = {position, time, static_cast<Rating>(rating)};
  return true;
}

bool ReadReviewLog(const std::string& path, ReviewLogContents& contents) {
  std::string bytes;
  ReviewLogContents read;
  if (!ReadWholeFile(path, bytes, OtherNames::kRefused)) {
    if (errno != ENOENT) return false;
    contents = std::move(read);
    return true;
  }
  // A long log is checked in parts side by side, each part's records kept in order.
  const std::size_t whole = bytes.size() / kReviewRecordSize;
  const std::size_t parts = PartsFor(whole);
  std::vector<ReviewLogContents> decoded(parts);
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  RunParts(parts, [&](std::size_t part) {
    ReviewLogContents& mine = decoded[part];
    const std::size_t end = whole * (part + 1) / parts;
    mine.entries.reserve(end - whole * part / parts);
    for (std::size_t i = whole * part / parts; i < end; ++i) {
      ReviewEntry entry;
      if (DecodeReview(data + i * kReviewRecordSize, entry)) {
        mine.entries.push_back(entry);
      } else {
        ++mine.skipped;
      }
    }
  });
  read = std::move(decoded[0]);
  for (std::size_t part = 1; part < parts; ++part) {
    read.entries.insert(read.entries.end(), decoded[part].entries.begin(),
                        decoded[part].entries.end());
    read.skipped += decoded[part].skipped;
  }
  read.torn = bytes.size() % kReviewRecordSize != 0;
  contents = std::move(read);
  return true;
}

bool AppendReview(const std::string& path, const ReviewEntry& entry,
                  const std::function<bool()>& archive_alive) {
  unsigned char bytes[kReviewRecordSize];
  EncodeReview(entry, bytes);
  return AppendRecord(path, std::string_view(reinterpret_cast<const char*>(bytes), sizeof bytes),
                      archive_alive);
}

}  // namespace vocabrix::review
