#include "study/ByteStream.h"

#include <cstring>

namespace vocabrix {

bool ByteWriter::Room(std::size_t n) {
  if (ok_ && n <= size_ - pos_) return true;
  ok_ = false;
  return false;
}

void ByteWriter::U8(std::uint8_t value) {
  if (Room(1)) data_[pos_++] = value;
}

void ByteWriter::I32(std::int32_t value) {
  if (!Room(4)) return;
  auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) data_[pos_++] = static_cast<unsigned char>(bits >> (8 * i));
}

void ByteWriter::Bytes(const char* bytes, std::size_t size) {
  if (!Room(size)) return;
  std::memcpy(data_ + pos_, bytes, size);
  pos_ += size;
}

bool ByteReader::Have(std::size_t n) {
  if (ok_ && n <= size_ - pos_) return true;
  ok_ = false;
  return false;
}

std::uint8_t ByteReader::U8() {
  return Have(1) ? data_[pos_++] : 0;
}

std::int32_t ByteReader::I32() {
  if (!Have(4)) return 0;
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(data_[pos_++]) << (8 * i);
  return static_cast<std::int32_t>(bits);
}

void ByteReader::Bytes(char* bytes, std::size_t size) {
  if (!Have(size)) {
    std::memset(bytes, 0, size);
    return;
  }
  std::memcpy(bytes, data_ + pos_, size);
  pos_ += size;
}

}  // namespace vocabrix
