// Speaking a word: its recording is cut out of the voice data file and handed to the player.
//
// SpeakWordOutcome checks that the voice data file can be read (before any database access),
// looks up the recording's offset and length in table voclib, reads those bytes and starts
// playing them; it returns at once while the word is heard, and says what became of the
// request. It shows nothing: the program's SpeakWord (program/Speak.h) tells the learner to
// download the voice library on kNoVoiceFile, the command-line tool prints its own lines. With
// no player every request is ignored. The range read never reaches past the file's end, so an
// absurd length allocates no more than the file holds. User-interface thread only (it uses the
// dictionary connection).
#pragma once

#include <cstdint>
#include <string>

#include "app/Database.h"
#include "app/VoicePlayer.h"

namespace vocabrix {

inline constexpr char kVoiceFileName[] = "voclib.dat";
// What the learner is told when the voice data file cannot be read.
inline constexpr char kNoVoiceLibraryText[] = "未安装语音库,请去官方网站下载语音库!";

// What became of one request to speak a word.
enum class SpeakOutcome {
  kNoPlayer,     // no player component: ignored
  kNoVoiceFile,  // the voice data file is missing or unreadable (the learner must be told)
  kNoRecording,  // no voclib row, a failing query, offset 0 or negative, length 0 or less
  kUnreadable,   // the file could not be opened or nothing could be read at the offset
  kNotPlayed,    // busy, or the component refused the bytes
  kPlaying,      // the recording plays
};

SpeakOutcome SpeakWordOutcome(CVoicePlayer& player, const DictConnection& db,
                              const std::string& program_dir, int word_id);

// True when `path` exists and may be opened for reading (it is not opened).
bool FileReadable(const std::string& path);

// Up to `length` bytes of the file at `path` from byte `offset`, no more than the file holds
// there; empty when it is no regular file or cannot be opened, or when the offset is negative
// or at or past its end.
std::string ReadFileRange(const std::string& path, std::int64_t offset, std::int64_t length);

}  // namespace vocabrix
