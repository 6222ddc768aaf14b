// archive delete INDEX: removes the archive's data file and index file.
#include "ArchiveCommon.h"

namespace vocabrix::cli {

int ArchiveDeleteCommand(CliContext& context, Args args) {
  const std::optional<CArchiveStore> store = MakeStore(context);
  if (!store) return kExitFailure;
  std::string path;
  if (!ResolveIndex(context, *store, args[0], path)) return kExitFailure;
  if (!store->DeleteArchive(path)) return context.Fail("cannot delete the archive " + path);
  return kExitOk;
}

}  // namespace vocabrix::cli
