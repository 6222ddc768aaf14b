#include "platform/sound/Mp3Player.h"

#include <mpg123.h>
#include <out123.h>
#include <pthread.h>
#include <sys/types.h>

#include <algorithm>
#include <cstring>
#include <system_error>

namespace vocabrix {
namespace {

// The desktop's sound output. The list is explicit because libout123's own default tries every
// module it finds, and some (a network sound server, OpenAL without a device) wait for seconds
// or never finish draining on a machine without sound.
constexpr char kDefaultDrivers[] = "pulse,alsa";

}  // namespace

// One open stream: the copied bytes, the decoder reading them and the opened output.
struct CWMp3::Stream {
  std::vector<unsigned char> data;
  std::size_t position = 0;
  mpg123_handle* decoder = nullptr;
  out123_handle* output = nullptr;
  long rate = 0;
  int channels = 0;
  int encoding = 0;
  bool played = false;

  ~Stream() {
    // Deleting the output closes it; a file driver completes its file here.
    if (output) out123_del(output);
    if (decoder) {
      mpg123_close(decoder);
      mpg123_delete(decoder);
    }
  }

  // The decoder reads the copied bytes through these two, as if they were a file.
  static mpg123_ssize_t Read(void* handle, void* buffer, std::size_t count) {
    auto* self = static_cast<Stream*>(handle);
    std::size_t n = std::min(count, self->data.size() - self->position);
    std::memcpy(buffer, self->data.data() + self->position, n);
    self->position += n;
    return static_cast<mpg123_ssize_t>(n);
  }
  static off_t Seek(void* handle, off_t offset, int whence) {
    auto* self = static_cast<Stream*>(handle);
    off_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<off_t>(self->position);
    if (whence == SEEK_END) base = static_cast<off_t>(self->data.size());
    off_t target = base + offset;
    if (target < 0 || target > static_cast<off_t>(self->data.size())) return -1;
    self->position = static_cast<std::size_t>(target);
    return target;
  }

  // Sets up the decoder on the bytes and reads the format of the first frame.
  bool OpenDecoder() {
    int error = MPG123_OK;
    decoder = mpg123_new(nullptr, &error);
    if (!decoder) return false;
    mpg123_param(decoder, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // Signed 16-bit samples at the stream's own rate and channels: what every output takes.
    mpg123_format_none(decoder);
    const long* rates = nullptr;
    std::size_t rate_count = 0;
    mpg123_rates(&rates, &rate_count);
    for (std::size_t i = 0; i < rate_count; ++i) {
      mpg123_format(decoder, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
    if (mpg123_replace_reader_handle(decoder, Read, Seek, nullptr) != MPG123_OK) return false;
    if (mpg123_open_handle(decoder, this) != MPG123_OK) return false;
    return mpg123_getformat(decoder, &rate, &channels, &encoding) == MPG123_OK && rate > 0 &&
           channels > 0;
  }

  bool OpenOutput(const Mp3Output& settings, int wave_buffer_ms) {
    output = out123_new();
    if (!output) return false;
    out123_param_int(output, OUT123_ADD_FLAGS, OUT123_QUIET);
    out123_param_float(output, OUT123_DEVICEBUFFER, wave_buffer_ms / 1000.0);
    const char* driver = settings.driver.empty() ? kDefaultDrivers : settings.driver.c_str();
    const char* device = settings.device.empty() ? nullptr : settings.device.c_str();
    if (out123_open(output, driver, device) != OUT123_OK) return false;
    return out123_start(output, rate, channels, encoding) == OUT123_OK;
  }
};

CWMp3::CWMp3(Mp3Output output) : output_(std::move(output)) {}

CWMp3::~CWMp3() {
  Close();
}

bool CWMp3::OpenStream(const void* bytes, std::size_t length, int wave_buffer_ms) {
  std::lock_guard lock(mutex_);
  CloseLocked();
  if (!bytes || length == 0 || wave_buffer_ms < kMinWaveBufferMs) return false;
  auto stream = std::make_unique<Stream>();
  const auto* first = static_cast<const unsigned char*>(bytes);
  stream->data.assign(first, first + length);
  if (!stream->OpenDecoder() || !stream->OpenOutput(output_, wave_buffer_ms)) return false;
  stream_ = std::move(stream);
  return true;
}

bool CWMp3::Play() {
  std::lock_guard lock(mutex_);
  if (!stream_ || stream_->played) return false;
  stream_->played = true;
  stop_.store(false);
  playing_.store(true, std::memory_order_release);
  try {
    playback_ = std::thread(&CWMp3::Run, this, stream_.get());
  } catch (const std::system_error&) {
    playing_.store(false, std::memory_order_release);
    return false;
  }
  return true;
}

void CWMp3::GetStatus(Mp3Status& status) const {
  status.playing = playing_.load(std::memory_order_acquire) ? 1 : 0;
  status.paused = 0;
}

void CWMp3::Close() {
  std::lock_guard lock(mutex_);
  CloseLocked();
}

void CWMp3::CloseLocked() {
  stop_.store(true);
  if (playback_.joinable()) playback_.join();
  stream_.reset();
  playing_.store(false, std::memory_order_release);
}

std::chrono::steady_clock::time_point CWMp3::FirstOutputTime() const {
  return std::chrono::steady_clock::time_point(
      std::chrono::steady_clock::duration(first_output_.load(std::memory_order_acquire)));
}

// The playback thread: decodes one block at a time and hands it to the output, which blocks
// while a live device is full, until the stream ends or Close asks it to stop.
void CWMp3::Run(Stream* stream) {
  pthread_setname_np(pthread_self(), "vocabrix-mp3");
  std::vector<unsigned char> block(std::max<std::size_t>(mpg123_outblock(stream->decoder), 4096));
  bool first = true;
  while (!stop_.load()) {
    std::size_t decoded = 0;
    int result = mpg123_read(stream->decoder, block.data(), block.size(), &decoded);
    if (result == MPG123_NEW_FORMAT) {
      long rate = 0;
      int channels = 0;
      int encoding = 0;
      mpg123_getformat(stream->decoder, &rate, &channels, &encoding);
      if (rate == stream->rate && channels == stream->channels && encoding == stream->encoding) {
        continue;
      }
      out123_stop(stream->output);
      if (out123_start(stream->output, rate, channels, encoding) != OUT123_OK) break;
      stream->rate = rate;
      stream->channels = channels;
      stream->encoding = encoding;
      continue;
    }
    if (decoded > 0) {
      if (first) {
        first = false;
        first_output_.store(std::chrono::steady_clock::now().time_since_epoch().count(),
                            std::memory_order_release);
        streams_started_.fetch_add(1, std::memory_order_acq_rel);
      }
      out123_play(stream->output, block.data(), decoded);
    }
    if (result != MPG123_OK) break;  // MPG123_DONE at the end; a decoding error ends it too
  }
  if (stop_.load()) {
    out123_drop(stream->output);
  } else {
    out123_drain(stream->output);
  }
  playing_.store(false, std::memory_order_release);
}

std::unique_ptr<CWMp3> CreateCWMp3(Mp3Output output) {
  static const bool ready = mpg123_init() == MPG123_OK;
  if (!ready) return nullptr;
  return std::make_unique<CWMp3>(std::move(output));
}

}  // namespace vocabrix
