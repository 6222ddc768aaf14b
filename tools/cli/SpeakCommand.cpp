// speak ID [--wav FILE]: speaks a word the way the program does and waits until it has been
// heard; with --wav the decoded recording goes to FILE instead of the sound output, and FILE is
// written whole or not at all (WavFile.h).
#include <optional>
#include <string>

#include "CliCommand.h"
#include "WavFile.h"
#include "app/SpeakWord.h"
#include "platform/text/Gbk.h"

namespace vocabrix::cli {

int SpeakCommand(CliContext& context, Args args) {
  int id = 0;
  if (!ParseInt(args[0], id)) return kExitUsage;
  const std::string* wav_path = context.Option("--wav");
  std::optional<WavTarget> wav;
  if (wav_path) wav.emplace(*wav_path);
  // Without the voice file the message comes before any database access, as in the program.
  if (FileReadable(context.program_dir() + kVoiceFileName) && !context.OpenDictionary()) {
    return kExitFailure;
  }
  Mp3Output output;
  if (wav) {
    if (!wav->Create()) return context.Fail("cannot write " + *wav_path);
    output = {.driver = "wav", .device = wav->temp_path()};
  }
  CVoicePlayer player(output);
  SpeakOutcome outcome = SpeakWordOutcome(player, context.db(), context.program_dir(), id);
  player.WaitUntilIdle();
  std::string word = "word " + std::to_string(id);
  switch (outcome) {
    case SpeakOutcome::kPlaying:
      if (wav && !wav->Commit()) return context.Fail("cannot write " + *wav_path);
      return kExitOk;
    case SpeakOutcome::kNoVoiceFile:
      return context.Fail(GbkToUtf8(kNoVoiceLibraryText));
    case SpeakOutcome::kNoPlayer:
      return context.Fail("no MP3 player");
    case SpeakOutcome::kNoRecording:
      return context.Fail(word + " has no recording");
    case SpeakOutcome::kUnreadable:
      return context.Fail("the recording of " + word + " cannot be read from the voice file");
    case SpeakOutcome::kNotPlayed:
      return context.Fail("the recording of " + word +
                          " could not be played (no sound output, or not MP3)");
  }
  return kExitFailure;
}

}  // namespace vocabrix::cli
