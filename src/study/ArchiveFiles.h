// The file operations under the archive store, on POSIX descriptors.
//
// Every function opens what it needs and closes it before it returns, reads and writes bytes
// without translation, and reports failure as false (errno tells why). Paths are file-system
// bytes, never scanned as GBK. Archive files are regular files: reading and writing never follow
// a symbolic link in the last part of a path and refuse anything but a regular file (a link, a
// FIFO or a directory under an archive's name is damage, never a way to another file).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vocabrix {

// Reads exactly `size` bytes at `offset`; false when the file cannot be opened or is shorter.
bool ReadFileAt(const std::string& path, std::size_t offset, void* data, std::size_t size);
// Reads up to `size` bytes at `offset`; -1 when the file cannot be opened or read.
long ReadFileSome(const std::string& path, std::size_t offset, void* data, std::size_t size);

// Creates `path` exclusively and writes `data` to it, closing it; false when the file exists
// already (errno EEXIST) or when anything fails, in which case a file it created is removed.
bool CreateFileExclusive(const std::string& path, std::string_view data);

// Replaces the whole of `path` by `data` so that a crash of the program leaves either the old
// file or the new one: the bytes go to a temporary file in the same directory, named
// ".tmp-vocabrix-" and six letters or digits (so listings never take it for an archive), whose
// lock is held until the temporary file has been renamed over `path`. The new file keeps the
// permission bits of the file it replaces (0644 when there is none). There is no flush to the disk:
// the rename alone keeps a crash from leaving a short file, and the data are not worth a wait for
// the disk on every mark. On failure `path` is untouched and the temporary file removed.
bool ReplaceFileAtomically(const std::string& path, std::string_view data);

// Removes from `dir` (empty for the current directory, else ending with '/') the temporary
// files that ReplaceFileAtomically left when its process died before the rename: regular files
// with its name whose lock nobody holds. A replace still running in another process keeps its
// file; nothing else is ever touched.
void RemoveStaleTemporaries(const std::string& dir);

// Writes one byte at `offset` of an existing file without truncating or extending it; false
// when the file cannot be opened or is too short.
bool WriteByteAt(const std::string& path, std::size_t offset, unsigned char value);

// True for a plain file name: not empty, no '/' or '\', not "." or "..".
bool IsPlainFileName(std::string_view name);

// The directory part of `path` with its final '/', or empty for a bare file name.
std::string DirectoryOf(const std::string& path);

}  // namespace vocabrix
