// archive mark INDEX OFFSET learned|hard 0|1: stores one mark of the record at byte OFFSET.
#include "ArchiveCommon.h"

namespace vocabrix::cli {

int ArchiveMarkCommand(CliContext& context, Args args) {
  int offset = 0;
  int flag = 0;
  // Any third argument other than "learned" or "hard" makes the condition below true and is a
  // usage error.
  bool learned = args[2] == "learned";
  if (!ParseInt(args[1], offset) || (!learned && args[2] != "hard") || !ParseInt(args[3], flag) ||
      (flag != 0 && flag != 1)) {
    return kExitUsage;
  }
  const std::optional<CArchiveStore> store = MakeStore(context);
  if (!store) return kExitFailure;
  StudyArchive archive;
  if (!OpenForCommand(context, *store, args[0], archive)) return kExitFailure;
  // Parsing only makes sure the offset is an int. Whatever the store refuses is reported below
  // together with that offset.
  bool stored =
      learned ? store->SetLearned(archive, offset, flag) : store->SetHard(archive, offset, flag);
  if (!stored) {
    return context.Fail("cannot store the mark at offset " + std::to_string(offset) + " of " +
                        archive.index_path);
  }
  return kExitOk;
}

}  // namespace vocabrix::cli
