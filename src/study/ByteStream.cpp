/*
 * Writer methods and the reader's raw byte copy. Every write first asks Room, which fails for good
 * once a write would pass the end, and numbers go out least significant byte first.
 */
#include "study/ByteStream.h"

#include <cstring>

namespace vocabrix {

bool ByteWriter::Room(std::size_t n) {
  // Comparing n with size_ - pos_ cannot wrap, because pos_ only advances after this check has
  // passed, so it never exceeds size_.
  if (ok_ && n <= size_ - pos_) return true;
  ok_ = false;
  return false;
}

void ByteWriter::U8(std::uint8_t value) {
  if (Room(1)) data_[pos_++] = value;
}

void ByteWriter::Unsigned(std::uint64_t bits, int bytes) {
  if (!Room(static_cast<std::size_t>(bytes))) return;
  for (int i = 0; i < bytes; ++i) data_[pos_++] = static_cast<unsigned char>(bits >> (8 * i));
}

void ByteWriter::U16(std::uint16_t value) {
  Unsigned(value, 2);
}

void ByteWriter::I32(std::int32_t value) {
  Unsigned(static_cast<std::uint32_t>(value), 4);
}

void ByteWriter::I64(std::int64_t value) {
  Unsigned(static_cast<std::uint64_t>(value), 8);
}

void ByteWriter::Bytes(const char* bytes, std::size_t size) {
  if (!Room(size)) return;
  std::memcpy(data_ + pos_, bytes, size);
  pos_ += size;
}

void ByteReader::Bytes(char* bytes, std::size_t size) {
  if (!Have(size)) {
    // A failed read zero-fills the destination, so callers never keep stale buffer bytes.
    std::memset(bytes, 0, size);
    return;
  }
  std::memcpy(bytes, data_ + pos_, size);
  pos_ += size;
}

}  // namespace vocabrix
