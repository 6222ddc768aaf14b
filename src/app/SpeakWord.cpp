#include "app/SpeakWord.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace vocabrix {

bool FileReadable(const std::string& path) {
  return access(path.c_str(), R_OK) == 0;
}

std::string ReadFileRange(const std::string& path, std::int64_t offset, std::int64_t length) {
  if (offset < 0 || length <= 0) return {};
  // Only a regular file has a size that bounds the read; opening a FIFO under the name would
  // block the user-interface thread until some other program writes to it.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                       &std::fclose);
  if (!file) return {};
  // The stored length is not trusted: the buffer holds at most what lies after the offset.
  if (fseeko(file.get(), 0, SEEK_END) != 0) return {};
  off_t size = ftello(file.get());
  if (size <= offset) return {};
  std::int64_t available = static_cast<std::int64_t>(size) - offset;
  std::string bytes(static_cast<std::size_t>(std::min(length, available)), '\0');
  if (fseeko(file.get(), static_cast<off_t>(offset), SEEK_SET) != 0) return {};
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
  return bytes;
}

SpeakOutcome SpeakWordOutcome(CVoicePlayer& player, const DictConnection& db,
                              const std::string& program_dir, int word_id) {
  if (!player.HasPlayer()) return SpeakOutcome::kNoPlayer;
  std::string path = program_dir + kVoiceFileName;
  if (!FileReadable(path)) return SpeakOutcome::kNoVoiceFile;
  int offset = 0;
  int length = 0;
  {
    QueryTable table;
    if (!table.Run(db,
                   FormatSql("SELECT voice_idx, voice_len FROM voclib WHERE d_id = %d", word_id)) ||
        table.rows() == 0) {
      return SpeakOutcome::kNoRecording;
    }
    offset = table.IntCell(0, 0);
    length = table.IntCell(0, 1);
  }
  // Offset 0 means no recording; a negative one (a damaged row) means none either.
  if (offset <= 0 || length <= 0) return SpeakOutcome::kNoRecording;
  std::string bytes = ReadFileRange(path, offset, length);
  if (bytes.empty()) return SpeakOutcome::kUnreadable;
  return player.PlayMemory(bytes.data(), bytes.size()) ? SpeakOutcome::kPlaying
                                                       : SpeakOutcome::kNotPlayed;
}

}  // namespace vocabrix
