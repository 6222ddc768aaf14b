// A checksum of pictures for the tests that compare drawing with a stored result: FNV-1a over
// bytes, and the checksum written as the tables of cases hold it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace vocabrix::test {

class Checksum {
 public:
  void AddBytes(const std::uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) hash_ = (hash_ ^ bytes[i]) * kPrime;
  }
  // The low `bytes` bytes of `value`, lowest first.
  void Add(std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) hash_ = (hash_ ^ ((value >> (8 * i)) & 0xFF)) * kPrime;
  }
  std::uint64_t value() const { return hash_; }

 private:
  static constexpr std::uint64_t kPrime = 1099511628211ull;
  std::uint64_t hash_ = 14695981039346656037ull;
};

// "0x0123456789abcdefull": a checksum as a table of cases writes it, so that a failure shows
// the line to take when a change of the pictures is meant.
inline std::string ChecksumText(std::uint64_t checksum) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%016llxull", static_cast<unsigned long long>(checksum));
  return text;
}

}  // namespace vocabrix::test
