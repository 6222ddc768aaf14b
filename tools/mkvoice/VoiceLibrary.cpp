/*
 * Reads the dictionary's word list, then writes voclib.dat and the matching voclib rows. ReadWords
 * returns the words in d_id order. WriteVoiceLibrary takes a recording path per word at the same
 * index and appends each non-empty file after the header. It passes each file's offset and length
 * to DictWriter, which is opened and cleared first and finished only after the file has been
 * renamed into place.
 */
#include "VoiceLibrary.h"

#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "DictWriter.h"

namespace vocabrix::mkvoice {

bool ReadWords(const std::string& dict_path, std::vector<VoiceWord>& words, std::string& error) {
  sqlite3* db = nullptr;
  sqlite3_stmt* select = nullptr;
  // Open and prepare share one ok flag; if either fails, the loop does not run and sqlite3_errmsg
  // gives the cause.
  bool ok = sqlite3_open_v2(dict_path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db, "SELECT d_id, d_word FROM dict ORDER BY d_id", -1, &select,
                               nullptr) == SQLITE_OK;
  int step = SQLITE_DONE;
  while (ok && (step = sqlite3_step(select)) == SQLITE_ROW) {
    const unsigned char* word = sqlite3_column_text(select, 1);
    // A NULL d_word is kept as an empty string.
    words.push_back({sqlite3_column_int(select, 0),
                     word ? reinterpret_cast<const char*>(word) : std::string()});
  }
  // Stepping must end at SQLITE_DONE; a step error leaves ok false.
  ok = ok && step == SQLITE_DONE;
  if (!ok) error = dict_path + ": " + sqlite3_errmsg(db);
  sqlite3_finalize(select);
  sqlite3_close(db);
  return ok;
}

bool WriteVoiceLibrary(const std::string& dict_path, const std::string& voclib_path,
                       const std::vector<VoiceWord>& words,
                       const std::vector<std::string>& recordings, LibraryReport& report,
                       std::string& error) {
  // words counts every word; voiced counts only the words given a recording.
  report = LibraryReport{static_cast<int>(words.size()), 0, 0};
  DictWriter writer;
  if (!writer.Open(dict_path) || !writer.ClearVoices()) {
    error = dict_path + ": " + writer.error();
    return false;
  }
  const std::string temp = voclib_path + ".part";
  std::ofstream out(temp, std::ios::binary | std::ios::trunc);
  out.write(kVoiceFileHeader, sizeof kVoiceFileHeader);
  // Offsets start after the 16-byte header. Example: recordings of 3000 and 2500 bytes get offsets
  // 16 and 3016, and report.bytes ends at 5516.
  std::int64_t offset = sizeof kVoiceFileHeader;
  // Words past the end of `recordings` get no voice, and the loop stops once a write to out has
  // failed.
  for (std::size_t i = 0; i < words.size() && i < recordings.size() && out; ++i) {
    std::ifstream in(recordings[i], std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A missing, unreadable or empty file reads as no bytes, so the word gets no voclib row.
    if (bytes.empty()) continue;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!writer.SetVoice(words[i].d_id, offset, static_cast<std::int64_t>(bytes.size()))) {
      error = dict_path + ": " + writer.error();
      std::remove(temp.c_str());
      return false;
    }
    offset += static_cast<std::int64_t>(bytes.size());
    ++report.voiced;
  }
  out.close();
  // The stream state after close covers every write above; a failed write or rename removes the
  // partial file.
  if (!out || std::rename(temp.c_str(), voclib_path.c_str()) != 0) {
    error = "cannot write " + voclib_path;
    std::remove(temp.c_str());
    return false;
  }
  report.bytes = offset;
  if (!writer.Finish()) {
    error = dict_path + ": " + writer.error();
    return false;
  }
  return true;
}

}  // namespace vocabrix::mkvoice
