#include "ArchiveCommon.h"

#include "CliOutput.h"
#include "platform/text/Gbk.h"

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

void WriteEntries(CliContext& context, std::span<const ArchiveEntry> entries, bool as_array) {
  if (!context.json()) {
    for (const ArchiveEntry& e : entries) {
      WriteTsvLine(context.out(),
                   {e.index_path, GbkToUtf8(e.name), std::to_string(e.category), e.created});
    }
    return;
  }
  JsonWriter json(context.out());
  if (as_array) json.BeginArray();
  for (const ArchiveEntry& e : entries) {
    json.BeginObject()
        .StringField("index_path", e.index_path)
        .GbkField("name", e.name)
        .Field("category", e.category)
        .StringField("created", e.created)
        .EndObject();
  }
  if (as_array) json.EndArray();
  json.Finish();
}

}  // namespace vocabrix::cli
