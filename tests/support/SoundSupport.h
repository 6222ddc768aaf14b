// Sound fixtures for the player tests, and the means to look at what the player produced: the
// committed tones, a long recording made of tones laid end to end, the format and length of a
// WAV file written by the player's "wav" output, and an output that takes samples only when the
// test lets it.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <thread>

namespace vocabrix::test {

// The committed tones (see tests/fixtures/README.md) and their lengths in seconds.
inline constexpr char kToneMpeg1[] = "tone-mpeg1.mp3";
inline constexpr double kToneMpeg1Seconds = 0.4;
inline constexpr char kToneMpeg2[] = "tone-mpeg2.mp3";
inline constexpr double kToneMpeg2Seconds = 0.6;
std::string ToneBytes(const char* fixture_name);
// `copies` of the untagged 0.4 s tone end to end: one stream of copies * 0.4 s.
std::string LongTone(int copies);

struct WavInfo {
  bool valid = false;
  int rate = 0;
  int channels = 0;
  int bits = 0;
  std::size_t data_bytes = 0;
  double Seconds() const;
};
WavInfo ReadWavInfo(const std::string& path);

// A named pipe for out123's "raw" driver (device: path()) whose reader takes nothing until
// Release(): with a pipe of one page, playback blocks in the output, as on a sound card that
// plays, until the test releases it. Release it before the player that writes goes.
class HeldSink {
 public:
  explicit HeldSink(std::string path);
  ~HeldSink();
  HeldSink(const HeldSink&) = delete;
  HeldSink& operator=(const HeldSink&) = delete;
  const std::string& path() const { return path_; }
  bool ok() const { return fd_ >= 0; }
  void Release() { released_.store(true); }
  std::size_t bytes_read() const { return bytes_read_.load(); }

 private:
  void Drain();
  std::string path_;
  int fd_ = -1;
  std::atomic<bool> released_{false};
  std::atomic<bool> stop_{false};
  std::atomic<std::size_t> bytes_read_{0};
  std::thread reader_;
};

}  // namespace vocabrix::test
