// Speaks three words with the real festival and lame (registered only where they exist).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Synthesizer.h"
#include "TestSupport.h"
#include "VoiceText.h"

namespace vocabrix::mkvoice {
namespace {

TEST(Festival, ThreeWordsBecomeMonoMp3At16Khz) {
  test::TempDir dir("festival");
  SynthOptions options{dir.path(), 2};
  const std::vector<std::string> texts = {"abandon", SpokenForm("e.g."), "don't"};
  SynthProgress result;
  std::string error;
  ASSERT_TRUE(Synthesize(
      texts, options, [](const SynthProgress&) {}, result, error))
      << error;
  EXPECT_EQ(result.done, 3);
  for (const std::string& text : texts) {
    const std::string mp3 = test::ReadFileBytes(CachedRecording(dir.path(), text));
    ASSERT_GT(mp3.size(), 1000u) << text;
    // Frame header: sync, MPEG-2 layer III (FF F3); 16 kHz (sampling index 2 of MPEG-2);
    // channel mode 3, mono.
    EXPECT_EQ(static_cast<unsigned char>(mp3[0]), 0xFF) << text;
    EXPECT_EQ(static_cast<unsigned char>(mp3[1]) & 0xFE, 0xF2) << text;
    EXPECT_EQ((static_cast<unsigned char>(mp3[2]) >> 2) & 3, 2) << text;
    EXPECT_EQ(static_cast<unsigned char>(mp3[3]) >> 6, 3) << text;
  }
  // The working files are gone.
  EXPECT_FALSE(test::FileExists(dir.File("work/abandon.wav")));
}

}  // namespace
}  // namespace vocabrix::mkvoice
