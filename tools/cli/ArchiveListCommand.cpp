// archive list: every readable archive, in directory order.
#include "ArchiveCommon.h"

namespace vocabrix::cli {

int ArchiveListCommand(CliContext& context, Args) {
  CArchiveStore store = MakeStore(context);
  std::vector<ArchiveEntry> entries = store.ListArchives();
  auto out = context.Writer();
  WriteEntries(*out, entries, true);
  out->Finish();
  return kExitOk;
}

}  // namespace vocabrix::cli
