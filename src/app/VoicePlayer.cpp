#include "app/VoicePlayer.h"

#include <pthread.h>

#include <chrono>
#include <system_error>

namespace vocabrix {
namespace {

// How long the watcher sleeps between two status polls: short next to a spoken word, long
// enough that the watcher costs next to no processor time.
constexpr auto kWatcherPollInterval = std::chrono::milliseconds(5);

}  // namespace

CVoicePlayer::CVoicePlayer(Mp3Output output) : output_(std::move(output)) {
  CreatePlayer();
}

CVoicePlayer::~CVoicePlayer() {
  DestroyPlayer();
}

bool CVoicePlayer::CreatePlayer() {
  if (!player_) player_ = CreateCWMp3(output_);
  return player_ != nullptr;
}

bool CVoicePlayer::PlayMemory(const void* bytes, std::size_t length) {
  if (!player_ || Busy()) return false;
  // The previous watcher has cleared the mark, its last action: joining it returns at once.
  if (watcher_.joinable()) watcher_.join();
  if (!player_->OpenStream(bytes, length, kWaveBufferMs)) return false;
  if (!player_->Play()) return false;
  // The mark must exist before the watcher can run and clear it.
  busy_.store(true, std::memory_order_release);
  try {
    watcher_ = std::thread(&CVoicePlayer::Watch, this);
  } catch (const std::system_error&) {
    player_->Close();
    busy_.store(false, std::memory_order_release);
    return false;
  }
  return true;
}

void CVoicePlayer::DestroyPlayer() {
  // Closing stops a recording that still plays; the watcher then sees the end and finishes.
  if (player_) player_->Close();
  if (watcher_.joinable()) watcher_.join();
  player_.reset();
}

void CVoicePlayer::WaitUntilIdle() const {
  while (Busy()) std::this_thread::sleep_for(kWatcherPollInterval);
}

void CVoicePlayer::Watch() {
  pthread_setname_np(pthread_self(), kWatcherThreadName);
  Mp3Status status;
  for (;;) {
    player_->GetStatus(status);
    if (!status.playing && !status.paused) break;
    std::this_thread::sleep_for(kWatcherPollInterval);
  }
  player_->Close();
  busy_.store(false, std::memory_order_release);
}

}  // namespace vocabrix
