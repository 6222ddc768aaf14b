// The file operations under the archive store, on POSIX descriptors.
//
// Every function opens what it needs and closes it before it returns (a HeldLock alone keeps a
// descriptor, for its lock), reads and writes bytes without translation, and reports failure as
// false (errno tells why). Paths are file-system bytes, never scanned as GBK. Archive files are
// regular files: reading and writing never follow a symbolic link in the last part of a path and
// refuse anything but a regular file (a link, a FIFO or a directory under an archive's name is
// damage, never a way to another file). A data file with a second name (a hard link) is such a
// way too: marks are never written into it, and the store reads it as it reads a link (not at
// all, OtherNames::kRefused).
//
// Locks (flock) tell processes apart that work on the same folder: a file whose lock is held
// belongs to a writer that is still alive (a temporary file of ReplaceFileAtomically, a file
// CreateFileWhole is making), and clean-ups remove only files whose lock they can take.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vocabrix {

// Whether a read accepts a regular file that has other names besides the one read.
enum class OtherNames { kAllowed, kRefused };

// Reads exactly `size` bytes at `offset`; false when the file cannot be opened or is shorter.
bool ReadFileAt(const std::string& path, std::size_t offset, void* data, std::size_t size,
                OtherNames other_names);
// Reads up to `size` bytes at `offset`; -1 when the file cannot be opened or read.
long ReadFileSome(const std::string& path, std::size_t offset, void* data, std::size_t size,
                  OtherNames other_names);

// Reads the whole of the regular file at `path` into `bytes`; false when it cannot be opened or
// read (errno ENOENT when nothing has the name).
bool ReadWholeFile(const std::string& path, std::string& bytes, OtherNames other_names);

// A regular file held open for reading piece by piece (a file too large to hold whole). It is
// opened as ReadWholeFile opens, never through a link and nothing but a regular file, and its
// reads go to the file opened, whatever takes its name meanwhile.
class OpenedFile {
 public:
  OpenedFile() = default;
  OpenedFile(const OpenedFile&) = delete;
  OpenedFile& operator=(const OpenedFile&) = delete;
  ~OpenedFile();
  // False when it cannot be opened (errno ENOENT when nothing has the name).
  bool Open(const std::string& path, OtherNames other_names);
  // The file's size when it was opened.
  std::uint64_t size() const { return size_; }
  // The file's device and inode numbers: another file at the name has others.
  std::uint64_t device() const { return device_; }
  std::uint64_t inode() const { return inode_; }
  // Reads up to `size` bytes at `offset`, fewer only at the file's end; -1 on failure.
  long ReadAt(std::uint64_t offset, void* data, std::size_t size) const;

 private:
  int fd_ = -1;
  std::uint64_t size_ = 0;
  std::uint64_t device_ = 0;
  std::uint64_t inode_ = 0;
};

// A lock taken on a file, held until this object is destroyed or another is moved into it.
class HeldLock {
 public:
  HeldLock() = default;
  // Takes over `fd`, a descriptor that holds a lock, and closes it in the end.
  explicit HeldLock(int fd) : fd_(fd) {}
  HeldLock(HeldLock&& other) noexcept;
  HeldLock& operator=(HeldLock&& other) noexcept;
  ~HeldLock();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Creates a new file in `dir` (empty for the current directory, else ending with '/') holding
// `data`, under the first free name that `draw_name` gives: a name is drawn again while the one
// drawn exists, at most `attempts` times, and an existing file is never replaced. The name
// appears only once the file is whole: the bytes go to a held temporary file, as for
// ReplaceFileAtomically, which then takes the name (atomically where the file system renames
// without replacing, else as a second name before the temporary one is removed). The file's
// permission bits are 0644 less the umask. Returns the name, or empty on failure (errno EEXIST
// when every name drawn was taken), leaving nothing behind. With `lock` the new file's exclusive
// lock, held since before its name appeared, goes to `*lock`; else it ends with the call.
std::string CreateFileWhole(const std::string& dir, std::string_view data,
                            const std::function<std::string()>& draw_name, int attempts,
                            HeldLock* lock = nullptr);

// Waits for and takes a shared lock of the regular file at `path` (never through a link). The
// lock is not held when the file cannot be opened: there is then nothing to keep.
HeldLock LockShared(const std::string& path);

// Waits for and takes the exclusive lock of the regular file at `path` (never through a link),
// as AppendRecord does; nothing is held when there is no such file.
HeldLock LockExclusive(const std::string& path);

// Appends `record` to the file of records at `path` (every record record.size() bytes),
// creating it with the permission bits 0644 less the umask when there is none. Appenders in any
// process take turns by the file's exclusive lock. Records need not lie at multiples of their
// size (damage may have moved them); `checks`, given the bytes of one record, tells a record
// from damage. With the lock held, the end of the last record that checks near the end of the
// file is found (the start of the file counts as one): when fewer than record.size() bytes
// follow it, they are a part of a record left by a writer that died or by a full disk, and are
// cut off so that the new record follows the last whole one; otherwise (damage at the end, or
// no record that checks there) the new record goes after everything and nothing is cut. No byte
// of a record that checks is ever removed. Should the bytes before the new record and its first
// bytes together check (damage that ends like the start of a record), zero bytes go in front
// of it, as few as part them (errno EILSEQ when none do). `may_append`, asked with the lock held,
// may refuse (the archive is gone): a file this call created is then removed again. Never through a
// link, never into a file with another name (errno EMLINK). False on failure, with the records
// before it untouched.
bool AppendRecord(const std::string& path, std::string_view record,
                  const std::function<bool(const unsigned char* record)>& checks,
                  const std::function<bool()>& may_append);

// Removes the regular file at `path` when nobody holds its lock and `may_remove`, asked while
// this holds the lock, agrees; and only while the name still leads to the file that was locked.
// A link, a directory or anything else that is not a regular file is never opened. True when
// the file was removed.
bool RemoveUnlessHeld(const std::string& path, const std::function<bool()>& may_remove);

// Replaces the whole of `path` by `data` so that a crash of the program leaves either the old
// file or the new one. The bytes go to a file without a name in the same directory (O_TMPFILE),
// so that a kill while they are written leaves nothing; where the file system has no such
// files, to a temporary file named ".tmp-vocabrix-" and six letters or digits (so listings never
// take it for an archive), which a kill leaves for RemoveStaleTemporaries. Either way the file
// is complete before it takes that temporary name (held by its lock until the rename) and is
// renamed over `path`. Only a regular file, a symbolic link (replaced as a name, never followed)
// or nothing is replaced: a folder (errno EISDIR) or a device, FIFO or socket (errno EINVAL) is
// refused and never opened. The new file keeps the permission bits of the file it replaces
// (0644 when there is none). There is no flush to the disk: the rename alone keeps a crash from
// leaving a short file, and the data are not worth a wait for the disk on every mark. On failure
// `path` is untouched and nothing is left behind.
bool ReplaceFileAtomically(const std::string& path, std::string_view data);

// Receives the bytes of a file piece by piece; false when a piece cannot be written.
using ByteSink = std::function<bool(std::string_view piece)>;
// The same for bytes made piece by piece (a large file never held whole): `produce` hands them
// to the sink it is given and returns whether it got through. When it gives up (a cancel, an
// error of its own; errno as it leaves it) or a write fails, `path` is untouched and nothing is
// left behind.
bool ReplaceFileAtomicallyFrom(const std::string& path,
                               const std::function<bool(const ByteSink&)>& produce);

// What stands at a name that a file the learner asked for (an export, a recording) is to be
// written to, by the rule every such write follows: a symbolic link is followed to what it leads
// to; nothing there or a regular file may be written (the file replaced whole); anything else (a
// folder, a device, a FIFO, a socket) is never replaced, and nothing is opened to find out.
struct WriteTarget {
  std::string path;      // where the file goes: the name with its links followed
  mode_t type = 0;       // what stands there (the S_IFMT bits), 0 for nothing
  int folder_error = 0;  // errno telling why no file can be made in path's folder, else 0
  bool replaceable() const { return type == 0 || type == S_IFREG; }
};
// Looks at `path`; folder_error only for a replaceable target (EACCES, EROFS, ENOENT, ENOTDIR...).
WriteTarget FindWriteTarget(const std::string& path);

// Removes from `dir` (empty for the current directory, else ending with '/') the temporary
// files that ReplaceFileAtomically and CreateFileWhole left when their process died before the
// rename (or the kill came between the name and the rename): regular files with their name whose
// lock nobody holds. A write still running in another process keeps its file; nothing else is ever
// touched.
void RemoveStaleTemporaries(const std::string& dir);

// Writes one byte at `offset` of an existing file without truncating or extending it; false
// when the file cannot be opened, is too short, or has another name besides `path` (errno
// EMLINK): a write through it would change a file elsewhere.
bool WriteByteAt(const std::string& path, std::size_t offset, unsigned char value);

// True for a plain file name: not empty, no '/' or '\', not "." or "..".
bool IsPlainFileName(std::string_view name);

// The directory part of `path` with its final '/', or empty for a bare file name.
std::string DirectoryOf(const std::string& path);

}  // namespace vocabrix
