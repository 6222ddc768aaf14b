// archive list: every readable archive, in directory order. A study folder that cannot be
// listed (missing, not a folder, not readable) is a failure, never an empty list.
#include <cerrno>
#include <cstring>

#include "ArchiveCommon.h"

namespace vocabrix::cli {

int ArchiveListCommand(CliContext& context, Args) {
  const std::optional<CArchiveStore> store = MakeStore(context);
  if (!store) return kExitFailure;
  std::vector<ArchiveEntry> entries;
  if (!store->ListArchives(entries)) {
    const int error = errno;
    if (error == ENOENT) return context.Fail("there is no study folder " + store->study_dir());
    return context.Fail("cannot list the study folder " + store->study_dir() + ": " +
                        std::strerror(error));
  }
  auto out = context.Writer();
  WriteEntries(*out, entries, true);
  out->Finish();
  return kExitOk;
}

}  // namespace vocabrix::cli
