// The player holder: the program-wide owner of the MP3 player component and of the watcher
// thread that closes a stream once it has played.
//
// One recording plays at a time. PlayMemory opens and starts a stream, sets the busy mark and
// then starts the watcher; the watcher polls the component every few milliseconds until the
// stream has ended, closes it and clears the busy mark as its last action, so a new request can
// only open its stream after the previous one is closed. While busy, requests are refused.
//
// PlayMemory, DestroyPlayer and the destructor run on the user-interface thread; the watcher is
// the only other thread and touches nothing but the component and the busy mark.
// DestroyPlayer stops a recording that still plays, waits for the watcher and only then frees
// the component, so exiting never hangs on a recording nor frees what the watcher uses. Without
// a component (creation failed, or after DestroyPlayer) every request is ignored.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <thread>

#include "platform/sound/Mp3Player.h"

namespace vocabrix {

class CVoicePlayer {
 public:
  // The output buffer handed to the component: its smallest, for the shortest delay.
  static constexpr int kWaveBufferMs = CWMp3::kMinWaveBufferMs;
  // The watcher's thread name, as the system shows it (for measurements and debugging).
  static constexpr char kWatcherThreadName[] = "vocabrix-watch";

  // Creates the component for `output` (CreatePlayer).
  explicit CVoicePlayer(Mp3Output output = {});
  // Destroys the component if it still exists (DestroyPlayer).
  ~CVoicePlayer();
  CVoicePlayer(const CVoicePlayer&) = delete;
  CVoicePlayer& operator=(const CVoicePlayer&) = delete;

  // Creates the component unless one exists; true when one exists afterwards.
  bool CreatePlayer();
  // Starts playing `length` bytes of MP3 (copied by the component). False when there is no
  // component, when busy, or when the component refuses the stream.
  bool PlayMemory(const void* bytes, std::size_t length);
  // Stops what plays, waits for the watcher and frees the component.
  void DestroyPlayer();

  bool HasPlayer() const { return player_ != nullptr; }
  bool Busy() const { return busy_.load(std::memory_order_acquire); }
  // Returns when no recording plays any more (or there is none).
  void WaitUntilIdle() const;
  // The component, for measurements; null when none exists.
  const CWMp3* player() const { return player_.get(); }

 private:
  void Watch();

  Mp3Output output_;
  std::unique_ptr<CWMp3> player_;
  // The last watcher; joined before the next one starts or when the player is destroyed.
  std::thread watcher_;
  std::atomic<bool> busy_{false};
};

}  // namespace vocabrix
