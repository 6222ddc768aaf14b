// Damaged voice data: an empty or missing file, ranges before, past and far past its end, bytes
// that are no MP3 and MP3s cut short. Each request says what became of it, never hangs, and
// leaves the player idle and able to play the next word.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "DictionaryFixture.h"
#include "SoundSupport.h"
#include "app/SpeakWord.h"

namespace vocabrix {
namespace {

using namespace std::chrono_literals;

constexpr std::int64_t kPad = 16;  // no recording starts at byte 0
constexpr std::int64_t k2To32 = std::int64_t{1} << 32;

const std::string& Tone() {
  static const std::string tone = test::ToneBytes(test::kToneMpeg1);
  return tone;
}
// The voice file of most cases: padding, then the tone.
std::string PaddedTone() {
  return std::string(kPad, 'x') + Tone();
}

struct Case {
  const char* name;
  std::function<void(const std::string& path)> make;  // makes the voice file
  std::int64_t voice_idx;
  std::int64_t voice_len;
  SpeakOutcome outcome;
  // Seconds written to the output when it plays: at least min, at most max.
  double min_seconds = 0;
  double max_seconds = 0;
};

std::function<void(const std::string&)> File(std::string bytes) {
  return [bytes](const std::string& path) { test::WriteFileBytes(path, bytes); };
}

const std::vector<Case>& Cases() {
  const double whole = test::kToneMpeg1Seconds;
  const std::int64_t size = static_cast<std::int64_t>(Tone().size());
  static const std::vector<Case> cases = {
      {"intact_for_comparison", File(PaddedTone()), kPad, size, SpeakOutcome::kPlaying,
       whole * 0.97, whole * 1.03},
      {"missing_file", nullptr, kPad, size, SpeakOutcome::kNoVoiceFile},
      {"empty_file", File(""), kPad, size, SpeakOutcome::kUnreadable},
      {"folder_in_its_place",
       [](const std::string& path) { std::filesystem::create_directory(path); }, kPad, size,
       SpeakOutcome::kUnreadable},
      {"offset_at_the_end", File(PaddedTone()), kPad + size, 100, SpeakOutcome::kUnreadable},
      {"offset_past_the_end", File(PaddedTone()), kPad + size + 1000, 100,
       SpeakOutcome::kUnreadable},
      {"offset_past_32_bits", File(PaddedTone()), k2To32 + kPad, size, SpeakOutcome::kUnreadable},
      {"length_past_the_end", File(PaddedTone()), kPad, size + 100000, SpeakOutcome::kPlaying,
       whole * 0.97, whole * 1.03},
      {"length_past_32_bits", File(PaddedTone()), kPad, k2To32 + 100, SpeakOutcome::kPlaying,
       whole * 0.97, whole * 1.03},
      {"negative_offset", File(PaddedTone()), -kPad, size, SpeakOutcome::kNoRecording},
      {"negative_offset_past_32_bits", File(PaddedTone()), kPad - k2To32, size,
       SpeakOutcome::kNoRecording},
      {"negative_length", File(PaddedTone()), kPad, -1, SpeakOutcome::kNoRecording},
      {"negative_length_past_32_bits", File(PaddedTone()), kPad, size - k2To32,
       SpeakOutcome::kNoRecording},
      {"text_that_is_no_mp3", File(std::string(kPad, 'x') + std::string(4000, 'a')), kPad, 4000,
       SpeakOutcome::kNotPlayed},
      {"zeros_that_are_no_mp3", File(std::string(4016, '\0')), kPad, 4000,
       SpeakOutcome::kNotPlayed},
      // An ID3 tag header that announces a tag far longer than the file.
      {"id3_header_and_nothing_else",
       File(std::string(kPad, 'x') + std::string("ID3\x04\x00\x00\x7f\x7f\x7f\x7f", 10)), kPad, 10,
       SpeakOutcome::kNotPlayed},
      {"mp3_cut_in_half", File(std::string(kPad, 'x') + Tone().substr(0, Tone().size() / 2)), kPad,
       size, SpeakOutcome::kPlaying, 0.1, whole * 0.75},
      {"mp3_cut_inside_its_first_frame", File(std::string(kPad, 'x') + Tone().substr(0, 60)), kPad,
       size, SpeakOutcome::kNotPlayed},
      // 216 bytes a frame: the range starts 50 bytes into the second frame. Without the Info
      // tag of the first frame the decoder keeps the encoder's delay and padding.
      {"range_starting_inside_a_frame", File(PaddedTone()), kPad + 266, size - 266,
       SpeakOutcome::kPlaying, 0.1, whole + 0.05},
      {"frames_overwritten_in_the_middle",
       File(std::string(kPad, 'x') + Tone().substr(0, 600) + std::string(400, '\x5a') +
            Tone().substr(1000)),
       kPad, size, SpeakOutcome::kPlaying, 0.1, whole * 1.03},
  };
  return cases;
}

// One word per case: word i + 1 is spoken from the case's range.
class DamagedVoice : public test::DictionaryTest {
 protected:
  void SetUp() override {
    test::DictionaryContents contents;
    int id = 1;
    for (const Case& c : Cases()) {
      contents.words.push_back({id, c.name, "", 1, "", 1});
      contents.voices.push_back({id, c.voice_idx, c.voice_len});
      ++id;
    }
    ASSERT_TRUE(Write(contents));
  }
};

// Waits until the player is idle, at most `limit`.
bool IdleWithin(const CVoicePlayer& player, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (player.Busy()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

TEST_F(DamagedVoice, EachRequestSaysWhatBecameOfItAndLeavesThePlayerReady) {
  const std::string voice_file = dir_.File(kVoiceFileName);
  int id = 1;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const int word = id++;
    std::filesystem::remove_all(voice_file);
    if (c.make) c.make(voice_file);
    const std::string wav = dir_.File(std::string(c.name) + ".wav");
    CVoicePlayer player({.driver = "wav", .device = wav});

    EXPECT_EQ(SpeakWordOutcome(player, db_, ProgramDirText(), word), c.outcome);
    if (!IdleWithin(player, 10s)) {
      player.DestroyPlayer();
      ADD_FAILURE() << "the player stayed busy";
      continue;
    }
    const bool played = c.outcome == SpeakOutcome::kPlaying;
    EXPECT_EQ(player.player()->StreamsStarted(), played ? 1 : 0);
    if (played) {
      const double seconds = test::ReadWavInfo(wav).Seconds();
      EXPECT_GE(seconds, c.min_seconds);
      EXPECT_LE(seconds, c.max_seconds);
    }

    // The next word plays.
    ASSERT_TRUE(player.PlayMemory(Tone().data(), Tone().size()));
    EXPECT_TRUE(IdleWithin(player, 10s));
    EXPECT_EQ(player.player()->StreamsStarted(), played ? 2 : 1);
  }
}

}  // namespace
}  // namespace vocabrix
