// Speaking a word: its recording is cut out of the voice data file and handed to the player.
//
// SpeakWord checks that the voice data file can be read (and tells the learner to download it
// when it cannot, before any database access), looks up the recording's offset and length in
// table voclib, reads those bytes and starts playing them; it returns at once while the word
// is heard. A word without a recording, a failing query, an unreadable file and a request
// while a recording plays are silent. With no player every request is ignored. The range read
// never reaches past the file's end, so an absurd length allocates no more than the file holds.
// User-interface thread only (it uses the dictionary connection).
#pragma once

#include <cstdint>
#include <string>

#include "app/Database.h"
#include "app/VoicePlayer.h"

namespace vocabrix {

inline constexpr char kVoiceFileName[] = "voclib.dat";
inline constexpr char kNoVoiceLibraryText[] = "未安装语音库,请去官方网站下载语音库!";

// What became of one request to speak a word.
enum class SpeakOutcome {
  kNoPlayer,     // no player component: ignored
  kNoVoiceFile,  // the voice data file is missing or unreadable: the message was shown
  kNoRecording,  // no voclib row, a failing query, offset 0 or negative, length 0 or less
  kUnreadable,   // the file could not be opened or nothing could be read at the offset
  kNotPlayed,    // busy, or the component refused the bytes
  kPlaying,      // the recording plays
};

// The whole request; SpeakWord is this without the outcome.
SpeakOutcome SpeakWordOutcome(CVoicePlayer& player, const DictConnection& db,
                              const std::string& program_dir, int word_id);
void SpeakWord(CVoicePlayer& player, const DictConnection& db, const std::string& program_dir,
               int word_id);

// True when `path` exists and may be opened for reading (it is not opened).
bool FileReadable(const std::string& path);

// Up to `length` bytes of the file at `path` from byte `offset`, no more than the file holds
// there; empty when it is no regular file or cannot be opened, or when the offset is negative
// or at or past its end.
std::string ReadFileRange(const std::string& path, std::int64_t offset, std::int64_t length);

}  // namespace vocabrix
