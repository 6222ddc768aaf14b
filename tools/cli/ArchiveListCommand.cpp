// archive list: every readable archive, in directory order: an archive command takes the place
// in this order (from 1) for INDEX. A study folder that cannot be listed (missing, not a folder,
// not readable) is a failure, never an empty list.
#include "ArchiveCommon.h"

namespace vocabrix::cli {

int ArchiveListCommand(CliContext& context, Args) {
  const std::optional<CArchiveStore> store = MakeStore(context);
  if (!store) return kExitFailure;
  std::vector<ArchiveEntry> entries;
  if (!ListForCommand(context, *store, entries)) return kExitFailure;
  auto out = context.Writer();
  WriteEntries(*out, entries, true);
  out->Finish();
  return kExitOk;
}

}  // namespace vocabrix::cli
