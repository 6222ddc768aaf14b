// Speaking a word: the voice data file, the voclib lookup, the player holder and its watcher.
#include "app/SpeakWord.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <future>
#include <thread>

#include "DictionaryFixture.h"
#include "SoundSupport.h"

namespace vocabrix {
namespace {

using namespace std::chrono_literals;

// A program directory with a dictionary and a voice data file. The file starts with 16 bytes of
// padding (no recording starts at byte 0), then the MPEG-1 tone, a long recording of 20
// untagged tones (8 s) and, last, the MPEG-2 tone.
class SpeakWordFixture : public test::DictionaryTest {
 protected:
  enum Word : int {
    kTone = 1,
    kNoRow = 2,
    kOffsetZero = 3,
    kNegativeOffset = 4,
    kHugeLength = 5,  // at the last tone, length 2^31 - 1: only what the file holds plays
    kPastTheEnd = 6,
    kZeroLength = 7,
    kNullRow = 8,
    kLong = 9,
    kNotMp3 = 10,  // the padding at the start of the file
  };

  void SetUp() override {
    std::string tone1 = test::ToneBytes(test::kToneMpeg1);
    std::string tone2 = test::ToneBytes(test::kToneMpeg2);
    std::string long_tone = test::LongTone(20);
    std::string file = std::string(16, 'x');
    const std::int64_t tone1_at = static_cast<std::int64_t>(file.size());
    file += tone1;
    const std::int64_t long_at = static_cast<std::int64_t>(file.size());
    file += long_tone;
    const std::int64_t tone2_at = static_cast<std::int64_t>(file.size());
    file += tone2;
    voice_size_ = static_cast<std::int64_t>(file.size());
    test::WriteFileBytes(dir_.File(kVoiceFileName), file);

    test::DictionaryContents contents;
    contents.voices = {
        {kTone, tone1_at, static_cast<std::int64_t>(tone1.size())},
        {kOffsetZero, 0, 100},
        {kNegativeOffset, -5, 100},
        {kHugeLength, tone2_at, INT_MAX},
        {kPastTheEnd, voice_size_ + 10, 100},
        {kZeroLength, tone1_at, 0},
        {kLong, long_at, static_cast<std::int64_t>(long_tone.size())},
        {kNotMp3, 1, 15},
    };
    for (const test::VoiceRow& voice : contents.voices) {
      contents.words.push_back({voice.d_id, "word", "", 1, "", 1});
    }
    contents.words.push_back({kNoRow, "silent", "", 1, "", 1});
    contents.extra_sql = "INSERT INTO voclib VALUES (8, NULL, NULL)";
    ASSERT_TRUE(Write(contents));
  }
  SpeakOutcome Speak(CVoicePlayer& player, int id) {
    return SpeakWordOutcome(player, db_, ProgramDirText(), id);
  }

  std::int64_t voice_size_ = 0;
};

TEST_F(SpeakWordFixture, EachWordPlaysWhatItsRowAddresses) {
  struct Case {
    const char* name;
    int id;
    SpeakOutcome outcome;
    double seconds;  // length written to the output when it plays
  };
  const Case cases[] = {
      {"recording", kTone, SpeakOutcome::kPlaying, test::kToneMpeg1Seconds},
      {"huge_length_plays_the_rest_of_the_file", kHugeLength, SpeakOutcome::kPlaying,
       test::kToneMpeg2Seconds},
      {"no_voclib_row", kNoRow, SpeakOutcome::kNoRecording, 0},
      {"offset_zero", kOffsetZero, SpeakOutcome::kNoRecording, 0},
      {"negative_offset", kNegativeOffset, SpeakOutcome::kNoRecording, 0},
      {"length_zero", kZeroLength, SpeakOutcome::kNoRecording, 0},
      {"null_offset_and_length", kNullRow, SpeakOutcome::kNoRecording, 0},
      {"range_past_the_end_of_the_file", kPastTheEnd, SpeakOutcome::kUnreadable, 0},
      {"bytes_that_are_not_mp3", kNotMp3, SpeakOutcome::kNotPlayed, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string wav = dir_.File(std::string(c.name) + ".wav");
    CVoicePlayer player({.driver = "wav", .device = wav});
    EXPECT_EQ(Speak(player, c.id), c.outcome);
    player.WaitUntilIdle();
    EXPECT_FALSE(player.Busy());
    if (c.outcome == SpeakOutcome::kPlaying) {
      EXPECT_EQ(player.player()->StreamsStarted(), 1);
      EXPECT_NEAR(test::ReadWavInfo(wav).Seconds(), c.seconds, c.seconds * 0.03);
    } else {
      EXPECT_EQ(player.player()->StreamsStarted(), 0);
    }
  }
}

TEST_F(SpeakWordFixture, MissingVoiceFileIsReportedOnEveryRequestBeforeTheDatabase) {
  ASSERT_EQ(std::remove(dir_.File(kVoiceFileName).c_str()), 0);
  CloseDictionary(db_);  // any database access would now fail as kNoRecording
  CVoicePlayer player({.driver = "test", .device = {}});
  for (int id : {int{kTone}, int{kNoRow}, int{kOffsetZero}, 12345}) {
    EXPECT_EQ(Speak(player, id), SpeakOutcome::kNoVoiceFile);
  }
  EXPECT_EQ(player.player()->StreamsStarted(), 0);
}

TEST_F(SpeakWordFixture, ARequestWithoutAPlayerIsIgnoredSilently) {
  CVoicePlayer player({.driver = "test", .device = {}});
  player.DestroyPlayer();
  EXPECT_FALSE(player.HasPlayer());
  ASSERT_EQ(std::remove(dir_.File(kVoiceFileName).c_str()), 0);
  EXPECT_EQ(Speak(player, kTone), SpeakOutcome::kNoPlayer);
  EXPECT_FALSE(player.PlayMemory("x", 1));
  EXPECT_TRUE(player.CreatePlayer());  // a new player can be made afterwards
  EXPECT_TRUE(player.HasPlayer());
}

TEST_F(SpeakWordFixture, ASecondRequestWhilePlayingIsIgnoredAndTheNextAfterTheEndPlays) {
  test::HeldSink sink(dir_.File("sink"));
  ASSERT_TRUE(sink.ok());
  CVoicePlayer player({.driver = "raw", .device = sink.path()});
  EXPECT_EQ(Speak(player, kTone), SpeakOutcome::kPlaying);
  EXPECT_TRUE(player.Busy());
  // The output takes nothing yet, so the first recording is certainly still playing.
  EXPECT_EQ(Speak(player, kTone), SpeakOutcome::kNotPlayed);
  EXPECT_EQ(Speak(player, kHugeLength), SpeakOutcome::kNotPlayed);
  sink.Release();
  player.WaitUntilIdle();
  EXPECT_EQ(player.player()->StreamsStarted(), 1);
  // 0.4 s of 16-bit mono at 32 kHz: the first recording played once, whole.
  EXPECT_EQ(sink.bytes_read(), 25600u);

  EXPECT_EQ(Speak(player, kTone), SpeakOutcome::kPlaying);
  player.WaitUntilIdle();
  EXPECT_EQ(player.player()->StreamsStarted(), 2);
}

TEST_F(SpeakWordFixture, ExitDuringPlaybackStopsAtOnceAndNeverHangs) {
  struct Case {
    const char* name;
    bool destroy_first;  // the main window destroys the player before the holder goes
  };
  for (const Case& c : {Case{"holder_goes", false}, Case{"player_destroyed_first", true}}) {
    SCOPED_TRACE(c.name);
    auto start = std::chrono::steady_clock::now();
    {
      CVoicePlayer player({.driver = "test", .device = {}});
      ASSERT_EQ(Speak(player, kLong), SpeakOutcome::kPlaying);
      if (c.destroy_first) {
        player.DestroyPlayer();
        EXPECT_FALSE(player.Busy());
        EXPECT_FALSE(player.HasPlayer());
      }
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  }
}

// A FIFO named like the voice file passes the access test; opening it for reading used to wait
// for a writer, so a click on the speaker froze the program.
TEST_F(SpeakWordFixture, AVoiceFileThatIsAFifoPlaysNothingAndNeverBlocks) {
  std::string path = dir_.File(kVoiceFileName);
  ASSERT_EQ(std::remove(path.c_str()), 0);
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  CVoicePlayer player({.driver = "test", .device = {}});
  auto request = std::async(std::launch::async, [&] { return Speak(player, kTone); });
  if (request.wait_for(5s) != std::future_status::ready) {
    // Give the blocked open its writer so that the test can end, then report the hang.
    int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK);
    request.wait();
    if (writer >= 0) close(writer);
    FAIL() << "the request blocked on the FIFO";
  }
  EXPECT_EQ(request.get(), SpeakOutcome::kUnreadable);
  EXPECT_EQ(player.player()->StreamsStarted(), 0);
}

TEST(FileReadable, TellsWhetherAFileMayBeRead) {
  test::TempDir dir;
  test::WriteFileBytes(dir.File("present"), "x");
  EXPECT_TRUE(FileReadable(dir.File("present")));
  EXPECT_FALSE(FileReadable(dir.File("absent")));
}

}  // namespace
}  // namespace vocabrix
