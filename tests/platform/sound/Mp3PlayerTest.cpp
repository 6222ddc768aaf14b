// The MP3 player component: decoding through out123's file drivers, refusals, and stopping.
#include "platform/sound/Mp3Player.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "SoundSupport.h"
#include "TestSupport.h"

namespace vocabrix {
namespace {

using namespace std::chrono_literals;

// Polls the status as the program's watcher does; false when the stream has not ended in time.
bool WaitForEnd(const CWMp3& player, std::chrono::seconds limit = 20s) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  Mp3Status status;
  for (;;) {
    player.GetStatus(status);
    if (!status.playing && !status.paused) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(2ms);
  }
}

TEST(Mp3Player, DecodesTheWholeToneToTheWavOutput) {
  struct Case {
    const char* name;
    const char* fixture;
    double seconds;
    int rate;
  };
  const Case cases[] = {
      {"mpeg1_layer3", test::kToneMpeg1, test::kToneMpeg1Seconds, 32000},
      {"mpeg2_layer3", test::kToneMpeg2, test::kToneMpeg2Seconds, 16000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    std::string wav = dir.File("out.wav");
    auto player = CreateCWMp3({.driver = "wav", .device = wav});
    ASSERT_NE(player, nullptr);
    {
      // The component keeps its own copy: the caller's buffer goes before playback starts.
      std::string bytes = test::ToneBytes(c.fixture);
      ASSERT_FALSE(bytes.empty());
      ASSERT_TRUE(player->OpenStream(bytes.data(), bytes.size(), CWMp3::kMinWaveBufferMs));
      bytes.assign(bytes.size(), '\0');
    }
    ASSERT_TRUE(player->Play());
    EXPECT_FALSE(player->Play());  // a stream plays once
    ASSERT_TRUE(WaitForEnd(*player));
    player->Close();
    EXPECT_EQ(player->StreamsStarted(), 1);

    test::WavInfo info = test::ReadWavInfo(wav);
    ASSERT_TRUE(info.valid);
    EXPECT_EQ(info.rate, c.rate);
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.bits, 16);
    EXPECT_NEAR(info.Seconds(), c.seconds, c.seconds * 0.03);
  }
}

TEST(Mp3Player, RefusesWhatItCannotPlayWithoutCrashing) {
  std::string tone = test::ToneBytes(test::kToneMpeg1);
  std::string noise(3000, '\0');
  unsigned state = 12345;
  for (char& b : noise) {
    state = state * 1103515245u + 12345u;
    b = static_cast<char>(state >> 16);
  }
  struct Case {
    const char* name;
    std::string bytes;
    int wave_buffer_ms;
    bool must_refuse;  // false: refusing or playing (noise may look like a frame) are both fine
  };
  const Case cases[] = {
      {"empty", "", 200, true},
      {"zeros", std::string(4096, '\0'), 200, true},
      {"text", std::string(2000, 'a'), 200, true},
      {"first_bytes_of_a_frame", tone.substr(0, 3), 200, true},
      {"wave_buffer_below_the_smallest", tone, 199, true},
      {"noise", noise, 200, false},
      {"tone_cut_in_the_middle", tone.substr(0, tone.size() / 2), 200, false},
      {"tone_with_its_head_cut_off", tone.substr(700), 200, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto player = CreateCWMp3({.driver = "test", .device = {}});
    bool opened = player->OpenStream(c.bytes.data(), c.bytes.size(), c.wave_buffer_ms);
    if (c.must_refuse) {
      EXPECT_FALSE(opened);
    }
    if (!opened) {
      EXPECT_FALSE(player->Play());
      continue;
    }
    EXPECT_TRUE(player->Play());
    EXPECT_TRUE(WaitForEnd(*player));
    player->Close();
  }
}

TEST(Mp3Player, WithoutAUsableOutputOpeningFailsAtOnce) {
  std::string tone = test::ToneBytes(test::kToneMpeg1);
  test::TempDir dir;
  struct Case {
    const char* name;
    Mp3Output output;
  };
  const Case cases[] = {
      {"unknown_driver", {.driver = "no-such-driver", .device = {}}},
      {"unwritable_wav_file", {.driver = "wav", .device = dir.File("missing/out.wav")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto player = CreateCWMp3(c.output);
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(player->OpenStream(tone.data(), tone.size(), CWMp3::kMinWaveBufferMs));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_FALSE(player->Play());
    Mp3Status status;
    player->GetStatus(status);
    EXPECT_EQ(status.playing, 0);
    EXPECT_EQ(player->StreamsStarted(), 0);
  }
}

TEST(Mp3Player, CloseStopsPlaybackAndADestroyedPlayerLeavesAValidFile) {
  test::TempDir dir;
  std::string wav = dir.File("out.wav");
  std::string recording = test::LongTone(100);  // 40 s
  {
    auto player = CreateCWMp3({.driver = "wav", .device = wav});
    ASSERT_TRUE(player->OpenStream(recording.data(), recording.size(), CWMp3::kMinWaveBufferMs));
    ASSERT_TRUE(player->Play());
    player->Close();
    Mp3Status status;
    player->GetStatus(status);
    EXPECT_EQ(status.playing, 0);
    player->Close();  // closing twice is harmless

    // A stream still open when the next opens, or when the player goes, is closed first.
    ASSERT_TRUE(player->OpenStream(recording.data(), recording.size(), CWMp3::kMinWaveBufferMs));
    ASSERT_TRUE(player->Play());
    ASSERT_TRUE(player->OpenStream(recording.data(), recording.size(), CWMp3::kMinWaveBufferMs));
    ASSERT_TRUE(player->Play());
  }
  test::WavInfo info = test::ReadWavInfo(wav);
  EXPECT_TRUE(info.valid);
  EXPECT_LE(info.Seconds(), 40.5);
}

TEST(Mp3Player, PlaybackWaitsForTheOutputAndCloseEndsItWhenTheOutputTakesMore) {
  test::TempDir dir;
  test::HeldSink sink(dir.File("sink"));
  ASSERT_TRUE(sink.ok());
  std::string tone = test::ToneBytes(test::kToneMpeg1);
  auto player = CreateCWMp3({.driver = "raw", .device = sink.path()});
  ASSERT_TRUE(player->OpenStream(tone.data(), tone.size(), CWMp3::kMinWaveBufferMs));
  ASSERT_TRUE(player->Play());
  std::this_thread::sleep_for(50ms);
  Mp3Status status;
  player->GetStatus(status);
  EXPECT_EQ(status.playing, 1);  // the output is full: the stream is still playing
  EXPECT_EQ(player->StreamsStarted(), 1);

  std::thread release([&] {
    std::this_thread::sleep_for(20ms);
    sink.Release();
  });
  player->Close();  // returns once the output has taken the block it was given
  release.join();
  player->GetStatus(status);
  EXPECT_EQ(status.playing, 0);
  // 0.4 s of 16-bit mono at 32 kHz is 25600 bytes; Close ended the stream well before.
  EXPECT_LT(sink.bytes_read(), 25600u);
}

}  // namespace
}  // namespace vocabrix
