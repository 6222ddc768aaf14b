// archive delete INDEX: removes the archive's data file and index file.
#include "ArchiveCommon.h"

namespace vocabrix::cli {

int ArchiveDeleteCommand(CliContext& context, Args args) {
  CArchiveStore store = MakeStore(context);
  std::string path;
  if (!ResolveIndex(context, store, args[0], path)) return kExitFailure;
  if (!store.DeleteArchive(path)) return context.Fail("cannot delete the archive " + path);
  return kExitOk;
}

}  // namespace vocabrix::cli
