// archive delete INDEX: removes the archive's data file and index file.
#include "ArchiveCommon.h"

namespace vocabrix::cli {

int ArchiveDeleteCommand(CliContext& context, Args args) {
  CArchiveStore store = MakeStore(context);
  std::string path = IndexPath(store, args[0]);
  if (path.empty()) return context.Fail("not an archive index file: " + std::string(args[0]));
  if (!store.DeleteArchive(path)) return context.Fail("cannot delete the archive " + path);
  return kExitOk;
}

}  // namespace vocabrix::cli
