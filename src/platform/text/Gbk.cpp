#include "platform/text/Gbk.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace vocabrix {
namespace {

// Length of the input unit that failed to convert at `p`: one byte for GBK input (the next
// byte may start a good character), the whole sequence for UTF-8 input.
std::size_t Utf8Step(const char* p, std::size_t left) {
  std::size_t n = 1;
  while (n < left && (static_cast<unsigned char>(p[n]) & 0xC0) == 0x80) ++n;
  return n;
}
std::size_t ByteStep(const char*, std::size_t) {
  return 1;
}

// An iconv descriptor for one direction, opened once: opening costs more than converting a
// line (iconv looks its modules up by name). A descriptor has state, so each thread has its own
// (thread_local below); it is closed when the thread ends.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return cd_; }

 private:
  iconv_t cd_;
};

// Converts with iconv; an input unit that does not convert becomes `replacement` (already in the
// target encoding) and the conversion goes on after it. Such units are counted in `failed`.
std::string Convert(const Converter& converter, std::string_view in, std::string_view replacement,
                    std::size_t (*step)(const char*, std::size_t), std::size_t* failed = nullptr) {
  std::string out;
  if (in.empty() || !converter.ok()) return out;
  iconv_t cd = converter.get();
  iconv(cd, nullptr, nullptr, nullptr, nullptr);  // from the initial state
  char buffer[1024];
  char* src = const_cast<char*>(in.data());
  std::size_t src_left = in.size();
  out.reserve(in.size() * 3 / 2);
  for (;;) {
    char* dst = buffer;
    std::size_t dst_left = sizeof buffer;
    std::size_t rc = iconv(cd, &src, &src_left, &dst, &dst_left);
    out.append(buffer, sizeof buffer - dst_left);
    if (rc != static_cast<std::size_t>(-1) || src_left == 0) break;
    if (errno == E2BIG) continue;
    // EILSEQ, or EINVAL for a sequence cut off at the end.
    out.append(replacement);
    if (failed) ++*failed;
    std::size_t n = step(src, src_left);
    src += n;
    src_left -= n;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  return out;
}

bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

constexpr std::string_view kUtf8Replacement = "\xEF\xBF\xBD";

}  // namespace

std::string GbkToUtf8(std::string_view gbk) {
  if (IsAscii(gbk)) return std::string(gbk);  // most texts of the program are
  thread_local const Converter converter("UTF-8", "GBK");
  return Convert(converter, gbk, kUtf8Replacement, ByteStep);
}

std::string Utf8ToGbk(std::string_view utf8, std::size_t* dropped) {
  if (IsAscii(utf8)) return std::string(utf8);
  thread_local const Converter converter("GBK", "UTF-8");
  return Convert(converter, utf8, "", Utf8Step, dropped);
}

std::string_view CutAtCharBoundary(std::string_view text, std::size_t max_bytes) {
  if (text.size() <= max_bytes) return text;
  std::size_t pos = 0;
  while (pos < max_bytes) {
    std::size_t step = CharLengthAt(text, pos);
    if (pos + step > max_bytes) break;
    pos += step;
  }
  return text.substr(0, pos);
}

void CopyToField(char* field, std::size_t size, std::string_view text) {
  if (size == 0) return;
  std::size_t n = std::min(text.size(), size - 1);
  std::memcpy(field, text.data(), n);
  std::memset(field + n, 0, size - n);
}

std::string_view FieldText(const char* field, std::size_t size) {
  const void* end = std::memchr(field, 0, size);
  return std::string_view(field, end ? static_cast<const char*>(end) - field : size);
}

}  // namespace vocabrix
