/*
 * Loads sound fixtures, reads the format and data length of a RIFF/WAVE file, and provides a
 * named-pipe sink. The sink's background reader takes nothing from the pipe until Release and then
 * counts the bytes it drains.
 */
#include "SoundSupport.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "TestSupport.h"

namespace vocabrix::test {
namespace {

std::uint32_t Little32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  // Reads little-endian: the bytes 44 AC 00 00 give 0xAC44, which is 44100.
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

}  // namespace

std::string ToneBytes(const char* fixture_name) {
  return ReadFileBytes(FixturePath(fixture_name));
}

std::string LongTone(int copies) {
  std::string one = ReadFileBytes(FixturePath("tone-untagged.mp3"));
  std::string all;
  for (int i = 0; i < copies; ++i) all += one;
  return all;
}

double WavInfo::Seconds() const {
  if (!valid || rate <= 0 || channels <= 0 || bits <= 0) return 0;
  // E.g. 44100 Hz, 2 channels and 16 bits give 176400 bytes a second, so 88200 data bytes last 0.5
  // s.
  return static_cast<double>(data_bytes) / (rate * channels * (bits / 8));
}

WavInfo ReadWavInfo(const std::string& path) {
  std::string bytes = ReadFileBytes(path);
  WavInfo info;
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
    return info;
  }
  bool have_format = false;
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    std::string id = bytes.substr(at, 4);
    std::size_t size = Little32(bytes, at + 4);
    if (id == "fmt " && at + 24 <= bytes.size()) {
      info.channels = static_cast<unsigned char>(bytes[at + 10]);
      info.rate = static_cast<int>(Little32(bytes, at + 12));
      info.bits = static_cast<unsigned char>(bytes[at + 22]);
      have_format = true;
    } else if (id == "data") {
      // A size that runs past the end of the file is cut to the bytes present; the result is valid
      // only if a fmt chunk came earlier.
      info.data_bytes = std::min<std::size_t>(size, bytes.size() - at - 8);
      info.valid = have_format;
      break;
    }
    // Chunks are padded to an even length.
    at += 8 + size + (size & 1);
  }
  return info;
}

HeldSink::HeldSink(std::string path) : path_(std::move(path)) {
  if (mkfifo(path_.c_str(), 0600) != 0) return;
  // Read-write: the open does not wait for a writer, and the pipe is never without a reader.
  fd_ = open(path_.c_str(), O_RDWR | O_NONBLOCK);
  if (fd_ < 0) return;
  // A pipe of one page makes the writer block after about 4 KiB until the reader drains it.
  fcntl(fd_, F_SETPIPE_SZ, 4096);
  reader_ = std::thread(&HeldSink::Drain, this);
}

HeldSink::~HeldSink() {
  // Stops the reader and joins it before fd_ is closed, because the reader keeps polling fd_ until
  // it sees stop_.
  stop_.store(true);
  if (reader_.joinable()) reader_.join();
  if (fd_ >= 0) close(fd_);
}

void HeldSink::Drain() {
  char buffer[4096];
  while (!stop_.load()) {
    if (!released_.load()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      continue;
    }
    pollfd ready{fd_, POLLIN, 0};
    // The 10 ms timeout keeps stop_ checked while nothing arrives.
    if (poll(&ready, 1, 10) <= 0) continue;
    ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n > 0) bytes_read_.fetch_add(static_cast<std::size_t>(n));
  }
}

}  // namespace vocabrix::test
