// Little-endian reading and writing of fixed binary records in a byte buffer.
//
// The archive files are read and written field by field through these classes, never by
// copying structs, so the layout on disk does not depend on the compiler's padding or the
// machine's byte order. Both classes work on a buffer the caller owns and keep a sticky error
// flag: a read or write past the end sets it, does nothing (reads give zeros), and every later
// call does nothing as well; ok() tells at the end whether the whole record went through.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vocabrix {

class ByteWriter {
 public:
  ByteWriter(unsigned char* data, std::size_t size) : data_(data), size_(size) {}
  void U8(std::uint8_t value);
  void U16(std::uint16_t value);
  void I32(std::int32_t value);
  void I64(std::int64_t value);
  // `size` raw bytes (a fixed text field).
  void Bytes(const char* bytes, std::size_t size);
  bool ok() const { return ok_; }
  std::size_t position() const { return pos_; }

 private:
  bool Room(std::size_t n);
  // The low `bytes` bytes of `bits`, least significant first.
  void Unsigned(std::uint64_t bits, int bytes);
  unsigned char* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

class ByteReader {
 public:
  ByteReader(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t U8();
  std::uint16_t U16();
  std::int32_t I32();
  std::int64_t I64();
  // `size` raw bytes into `bytes` (zeros once the reader has failed).
  void Bytes(char* bytes, std::size_t size);
  bool ok() const { return ok_; }
  std::size_t position() const { return pos_; }

 private:
  bool Have(std::size_t n);
  std::uint64_t Unsigned(int bytes);
  const unsigned char* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

// The reader's numbers are defined here, so that a loop over many small records (a review log)
// reads them without a call each.
inline bool ByteReader::Have(std::size_t n) {
  if (ok_ && n <= size_ - pos_) return true;
  ok_ = false;
  return false;
}

inline std::uint64_t ByteReader::Unsigned(int bytes) {
  if (!Have(static_cast<std::size_t>(bytes))) return 0;
  std::uint64_t bits = 0;
  for (int i = 0; i < bytes; ++i) bits |= static_cast<std::uint64_t>(data_[pos_++]) << (8 * i);
  return bits;
}

inline std::uint8_t ByteReader::U8() {
  return Have(1) ? data_[pos_++] : 0;
}

inline std::uint16_t ByteReader::U16() {
  return static_cast<std::uint16_t>(Unsigned(2));
}

inline std::int32_t ByteReader::I32() {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(Unsigned(4)));
}

inline std::int64_t ByteReader::I64() {
  return static_cast<std::int64_t>(Unsigned(8));
}

}  // namespace vocabrix
