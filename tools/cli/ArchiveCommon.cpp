#include "ArchiveCommon.h"

#include <sys/stat.h>

namespace vocabrix::cli {

CArchiveStore MakeStore(CliContext& context) {
  return CArchiveStore(context.db(), context.program_dir());
}

std::string IndexPath(const CArchiveStore& store, std::string_view index) {
  std::size_t slash = index.rfind('/');
  std::string_view name = slash == std::string_view::npos ? index : index.substr(slash + 1);
  if (!IsIndexFileName(name)) return {};
  if (slash != std::string_view::npos) return std::string(index);
  return store.study_dir() + std::string(index);
}

bool OpenForCommand(CliContext& context, const CArchiveStore& store, std::string_view index,
                    StudyArchive& archive) {
  std::string path = IndexPath(store, index);
  if (path.empty()) {
    context.Fail("not an archive index file: " + std::string(index));
    return false;
  }
  if (store.OpenArchive(archive, path)) return true;
  context.Fail("cannot read the archive " + path);
  return false;
}

bool CheckDataFile(CliContext& context, const CArchiveStore& store, const StudyArchive& archive) {
  std::string path = store.DataFilePath(archive.header);
  if (path.empty()) {
    context.Fail("the archive " + archive.index_path + " names no data file in the study folder");
    return false;
  }
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    context.Fail("the data file " + path + " of the archive " + archive.index_path + " is missing");
    return false;
  }
  const long long held = info.st_size / static_cast<long long>(kWordRecordSize);
  if (held < archive.header.total_words) {
    context.Fail("the data file " + path + " holds " + std::to_string(held) + " of the " +
                 std::to_string(archive.header.total_words) + " records of the archive " +
                 archive.index_path);
    return false;
  }
  return true;
}

void WriteEntries(RecordWriter& out, std::span<const ArchiveEntry> entries, bool as_list) {
  if (as_list) out.BeginList();
  for (const ArchiveEntry& e : entries) {
    out.BeginRecord();
    out.Utf8("index_path", e.index_path);
    out.Gbk("name", e.name);
    out.Int("category", e.category);
    out.Utf8("created", e.created);
    out.EndRecord();
  }
  if (as_list) out.EndList();
}

}  // namespace vocabrix::cli
