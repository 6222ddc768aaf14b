// The voice library file voclib.dat and the dictionary's voclib table.
//
// voclib.dat is a short header followed by the MP3 recordings one after another, in d_id order;
// the header keeps every recording away from offset 0, which means "no recording". For each word
// that has a recording, voclib holds its offset and length and dict.d_voice is 1; every other
// word has d_voice 0 and no voclib row. The file is written under a temporary name and renamed
// once complete; the dictionary is changed in one transaction afterwards.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vocabrix::mkvoice {

// The header that starts voclib.dat.
inline constexpr char kVoiceFileHeader[16] = "VOCABRIX VOICES";

struct VoiceWord {
  int d_id = 0;
  std::string word;  // d_word as stored (GBK)
};

// The dictionary's words in d_id order.
bool ReadWords(const std::string& dict_path, std::vector<VoiceWord>& words, std::string& error);

struct LibraryReport {
  int words = 0;
  int voiced = 0;
  std::int64_t bytes = 0;  // size of voclib.dat
};

// Writes voclib.dat from the recordings `recording_of(word)` names (a missing or empty file
// leaves the word without a recording) and records them in the dictionary.
bool WriteVoiceLibrary(const std::string& dict_path, const std::string& voclib_path,
                       const std::vector<VoiceWord>& words,
                       const std::vector<std::string>& recordings, LibraryReport& report,
                       std::string& error);

}  // namespace vocabrix::mkvoice
