// Test inputs in exactly sized heap buffers without a terminating NUL, so that AddressSanitizer
// reports any read past the end of a markup text.
#pragma once

#include <cstring>
#include <memory>
#include <string_view>

namespace vocabrix::test {

class ExactBuffer {
 public:
  explicit ExactBuffer(std::string_view bytes)
      : size_(bytes.size()), data_(new char[bytes.empty() ? 1 : bytes.size()]) {
    if (!bytes.empty()) std::memcpy(data_.get(), bytes.data(), bytes.size());
  }
  std::string_view view() const { return {data_.get(), size_}; }
  operator std::string_view() const { return view(); }

 private:
  std::size_t size_;
  std::unique_ptr<char[]> data_;
};

}  // namespace vocabrix::test
