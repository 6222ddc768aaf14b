// Where `speak --wav FILE` puts the decoded recording, so that a failed write never leaves a
// FILE that claims more sound than it holds.
//
// The player's "wav" output writes a temporary file: beside FILE when FILE is, or is to be, a
// regular file; in the temporary folder ($TMPDIR, else /tmp) when FILE is a device such as
// /dev/full or a pipe. Commit checks that the temporary file is a whole WAV and then renames it
// onto FILE, or copies it into FILE with every write checked. Whatever fails, the temporary file
// is removed and a regular FILE stays as it was (or absent). The new file gets the usual
// permissions (0666 less the umask).
#pragma once

#include <string>

namespace vocabrix::cli {

class WavTarget {
 public:
  explicit WavTarget(std::string file) : file_(std::move(file)) {}
  // Removes the temporary file unless Commit has put it in place.
  ~WavTarget();
  WavTarget(const WavTarget&) = delete;
  WavTarget& operator=(const WavTarget&) = delete;

  // Creates the temporary file; false when it cannot be created.
  bool Create();
  // The file the player writes.
  const std::string& temp_path() const { return temp_; }
  // Puts a whole WAV in place; false when the temporary file is not one or cannot be put there.
  bool Commit();

 private:
  std::string file_;
  std::string target_;  // FILE with symbolic links resolved
  std::string temp_;
  bool copy_ = false;  // FILE is no regular file: copy into it instead of renaming onto it
};

// True when the file at `path` is a RIFF WAVE file whose chunks, a format and a data chunk
// among them, fill it exactly as its RIFF size says: a write that failed half-way leaves a
// header that claims more bytes than the file holds.
bool IsWholeWav(const std::string& path);

}  // namespace vocabrix::cli
