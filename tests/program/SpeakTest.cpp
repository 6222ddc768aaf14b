#include "program/Speak.h"

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace vocabrix {
namespace {

TEST(Speak, MissingVoiceLibraryTellsTheLearnerOnEveryRequest) {
  test::TempDir program("program");  // no voice file, no dictionary
  test::MessageRecorder messages;
  DictConnection closed;
  CVoicePlayer player({.driver = "test", .device = {}});
  for (int id : {1, 2, 12345}) {
    EXPECT_EQ(SpeakWord(player, closed, program.path() + "/", id), SpeakOutcome::kNoVoiceFile);
  }
  ASSERT_EQ(messages.messages().size(), 3u);
  for (const auto& message : messages.messages()) {
    EXPECT_EQ(message.text, kNoVoiceLibraryText);
    EXPECT_EQ(message.type, MB_OK);
  }
  EXPECT_EQ(player.player()->StreamsStarted(), 0);

  // Every other outcome is silent: here a voice file without a dictionary row.
  test::WriteFileBytes(program.File(kVoiceFileName), "x");
  EXPECT_EQ(SpeakWord(player, closed, program.path() + "/", 1), SpeakOutcome::kNoRecording);
  EXPECT_EQ(messages.messages().size(), 3u);
}

}  // namespace
}  // namespace vocabrix
