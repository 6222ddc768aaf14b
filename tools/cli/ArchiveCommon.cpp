/*
 * Shared steps of the archive commands, each reporting a failure through CliContext::Fail and then
 * returning false (or nullopt). MakeStore comes first, and the other helpers work on the store it
 * returns. ResolveIndex turns an INDEX argument into the real path of an index file inside the
 * study folder. For a bare number that names no file, IndexOfNumber looks it up in the listing
 * from ListForCommand. OpenForCommand runs ResolveIndex and then opens the archive, CheckDataFile
 * compares the data file's size with the header's word count, and WriteEntries prints listing
 * entries.
 */
#include "ArchiveCommon.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace vocabrix::cli {
namespace {

// The real path of `path`; for a file that does not exist, the real path of its folder with
// its name. Empty when neither can be resolved.
std::string RealPath(const std::string& path) {
  int error = 0;
  auto resolve = [&error](const std::string& p) {
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(p.c_str(), nullptr), &std::free);
    // errno is read right after realpath, before building the string can change it; it only
    // matters when realpath returned null, because a non-empty result returns first.
    error = errno;
    return real ? std::string(real.get()) : std::string();
  };
  std::string real = resolve(path);
  // Only ENOENT falls back to the folder; any other error, such as EACCES or ELOOP, gives an empty
  // result.
  if (!real.empty() || error != ENOENT) return real;
  std::size_t slash = path.rfind('/');
  // With no '/' in the path, npos + 1 wraps to 0, so "idx_a" gives the name "idx_a" and the folder
  // ".". A path ending in '/' gives an empty name and is refused below.
  std::string name = path.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") return {};
  std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  std::string real_dir = resolve(dir);
  if (real_dir.empty()) return {};
  // realpath("/") keeps its slash, so a file in the root folder becomes "/name" rather than
  // "//name".
  if (real_dir.back() != '/') real_dir += '/';
  return real_dir + name;
}

bool IsNumber(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The index file of the archive at place `number` of the listing; false after printing why
// there is none.
bool IndexOfNumber(CliContext& context, const CArchiveStore& store, std::string_view number,
                   std::string& path) {
  std::vector<ArchiveEntry> entries;
  if (!ListForCommand(context, store, entries)) return false;
  std::size_t place = 0;
  // from_chars stops at the first non-digit and reports overflow as an error, so "2x" or a huge
  // number is refused here, like 0 or a place past the end. For example, "3" with two entries
  // fails with "numbers them 1 to 2".
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), place);
  if (error != std::errc() || end != number.data() + number.size() || place < 1 ||
      place > entries.size()) {
    context.Fail(entries.empty()
                     ? "there is no archive " + std::string(number) + ": the study folder " +
                           store.study_dir() + " holds none"
                     : "there is no archive " + std::string(number) +
                           ": archive list numbers them 1 to " + std::to_string(entries.size()));
    return false;
  }
  // Places count from 1, while the vector counts from 0.
  path = entries[place - 1].index_path;
  return true;
}

}  // namespace

bool ListForCommand(CliContext& context, const CArchiveStore& store,
                    std::vector<ArchiveEntry>& entries) {
  if (store.ListArchives(entries)) return true;
  // errno is saved before the message strings are built, since building them can overwrite it.
  const int error = errno;
  if (error == ENOENT) {
    context.Fail("there is no study folder " + store.study_dir());
  } else {
    context.Fail("cannot list the study folder " + store.study_dir() + ": " + std::strerror(error));
  }
  return false;
}

std::optional<CArchiveStore> MakeStore(CliContext& context) {
  std::string home;
  if (!context.StudyHome(home)) return std::nullopt;
  return std::optional<CArchiveStore>(std::in_place, context.db(), home);
}

bool ResolveIndex(CliContext& context, const CArchiveStore& store, std::string_view index,
                  std::string& path) {
  std::string given(index);
  // A name without '/' is joined straight onto study_dir(), and this join adds no separator.
  if (given.find('/') == std::string::npos) {
    given = store.study_dir() + given;
    struct stat entry {};
    // A number counts as a place in the listing only when nothing of that name exists in the
    // folder. lstat also sees a dangling link as existing, so a file or link named "12" wins over
    // place 12. On success, IndexOfNumber overwrites `given` with the listed index path.
    if (IsNumber(index) && ::lstat(given.c_str(), &entry) != 0 &&
        !IndexOfNumber(context, store, index, given)) {
      return false;
    }
  }
  // Resolving links and "." or ".." first lets the checks below test the final location. A file
  // that does not exist still resolves through its folder, so its name is checked before any open.
  std::string real = RealPath(given);
  if (real.empty()) {
    context.Fail("cannot read the archive " + given);
    return false;
  }
  std::size_t slash = real.rfind('/');
  // A non-empty RealPath result is always absolute, so slash is never npos here.
  if (!IsIndexFileName(real.substr(slash + 1))) {
    context.Fail("not an archive index file: " + std::string(index));
    return false;
  }
  // The study folder is resolved the same way so that both sides compare alike. For example,
  // "/home/u/study/" becomes "/home/u/study", which matches the prefix of "/home/u/study/idx_x".
  std::string study = RealPath(store.study_dir());
  if (study.empty()) {
    context.Fail("there is no study folder " + store.study_dir());
    return false;
  }
  // Only a file directly in the study folder passes; "/home/u/study/sub/idx_x" gives the prefix
  // "/home/u/study/sub".
  if (real.substr(0, slash) != study) {
    context.Fail(given + " is not in the study folder " + store.study_dir() +
                 " (archives are used where the program keeps them)");
    return false;
  }
  path = real;
  return true;
}

bool OpenForCommand(CliContext& context, const CArchiveStore& store, std::string_view index,
                    StudyArchive& archive) {
  std::string path;
  if (!ResolveIndex(context, store, index, path)) return false;
  if (store.OpenArchive(archive, path)) return true;
  context.Fail("cannot read the archive " + path);
  return false;
}

bool CheckDataFile(CliContext& context, const StudyArchive& archive) {
  std::string path = CArchiveStore::DataFilePath(archive);
  if (path.empty()) {
    context.Fail("the archive " + archive.index_path + " names no valid data file beside it");
    return false;
  }
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    context.Fail("the data file " + path + " of the archive " + archive.index_path + " is missing");
    return false;
  }
  // Integer division leaves out a partly written last record.
  const long long held = info.st_size / static_cast<long long>(kWordRecordSize);
  // A data file holding more records than the header counts is accepted.
  if (held < archive.header.total_words) {
    context.Fail("the data file " + path + " holds " + std::to_string(held) + " of the " +
                 std::to_string(archive.header.total_words) + " records of the archive " +
                 archive.index_path);
    return false;
  }
  return true;
}

void WriteEntries(RecordWriter& out, std::span<const ArchiveEntry> entries, bool as_list) {
  // Without as_list the records are written bare, so a single entry prints as one record.
  if (as_list) out.BeginList();
  for (const ArchiveEntry& e : entries) {
    out.BeginRecord();
    out.Utf8("index_path", e.index_path);
    out.Gbk("name", e.name);
    out.Int("category", e.category);
    out.Gbk("created", e.created);
    out.EndRecord();
  }
  if (as_list) out.EndList();
}

}  // namespace vocabrix::cli
