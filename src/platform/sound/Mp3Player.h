// The MP3 player component: plays one MPEG-1/2 Audio Layer III stream held in memory on the
// sound output, in the background.
//
// OpenStream copies the caller's bytes (the caller may free them as soon as it returns), reads
// the stream's format and opens the output; a stream still open is closed first. Play starts
// the component's own playback thread and returns at once. GetStatus reports `playing` until
// every decoded sample has gone to the output (and the output has drained); `paused` is always
// zero, the component offers no pause. Close stops playback, waits for the playback thread and
// releases the stream; destroying the component closes first. libmpg123 decodes, libout123
// plays.
//
// The output driver and device are settings of the component. An empty driver means the
// desktop's sound output, PulseAudio and then ALSA; file drivers such as out123's built-in "wav"
// take the file to write as the device, and "test" discards the samples, so tests need no sound
// card. Without a usable output OpenStream fails quickly and nothing plays. Bytes that are not
// MPEG audio are refused by OpenStream (or decode to nothing).
//
// Every operation may be called from any thread: the program plays from the user-interface
// thread and closes from its watcher thread, and a Close from one thread waits for a Close
// running on another.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vocabrix {

struct Mp3Output {
  std::string driver;  // libout123 driver name or comma-separated list; empty: PulseAudio, ALSA
  std::string device;  // device name, or the file of a file driver; empty: the driver's default
};

struct Mp3Status {
  int playing = 0;  // non-zero while the stream plays
  int paused = 0;   // non-zero while paused (never, here)
};

class CWMp3 {
 public:
  // The smallest wave buffer the component accepts, in milliseconds.
  static constexpr int kMinWaveBufferMs = 200;

  explicit CWMp3(Mp3Output output);
  ~CWMp3();
  CWMp3(const CWMp3&) = delete;
  CWMp3& operator=(const CWMp3&) = delete;

  // Opens a stream from `length` bytes at `bytes` (copied). `wave_buffer_ms` is the output
  // buffer length; below kMinWaveBufferMs the stream is refused. False when the bytes hold no
  // MPEG audio, the output cannot be opened, or the arguments are unusable.
  bool OpenStream(const void* bytes, std::size_t length, int wave_buffer_ms);
  // Starts playback of the open stream in the background. False without an open stream or when
  // the stream has already been played.
  bool Play();
  void GetStatus(Mp3Status& status) const;
  // Stops playback at once and releases the stream; nothing happens when none is open.
  void Close();

  // For measurements: how many streams have handed decoded samples to the output, and when the
  // latest one first did so.
  int StreamsStarted() const { return streams_started_.load(std::memory_order_acquire); }
  std::chrono::steady_clock::time_point FirstOutputTime() const;

 private:
  struct Stream;
  void Run(Stream* stream);
  void CloseLocked();

  const Mp3Output output_;
  std::mutex mutex_;  // serialises OpenStream, Play and Close
  std::unique_ptr<Stream> stream_;
  std::thread playback_;
  std::atomic<bool> playing_{false};
  std::atomic<bool> stop_{false};
  std::atomic<int> streams_started_{0};
  std::atomic<std::chrono::steady_clock::rep> first_output_{0};
};

// Creates the component; null when the decoder library cannot be used.
std::unique_ptr<CWMp3> CreateCWMp3(Mp3Output output = {});

}  // namespace vocabrix
