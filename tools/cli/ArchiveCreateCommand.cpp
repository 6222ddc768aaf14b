// archive create THEME CATEGORY ORDER: a new study archive, checked as the archive manager
// checks it (theme of 2 to 254 GBK bytes, category 1 to 10, order 0 or 1).
#include "ArchiveCommon.h"

namespace vocabrix::cli {

int ArchiveCreateCommand(CliContext& context, Args args) {
  std::string theme;
  int category = 0;
  int order = 0;
  if (!ArgumentToGbk(args[0], theme)) {
    return context.BadArgument("the theme holds characters GBK cannot write, or is not UTF-8");
  }
  if (!IsThemeLengthValid(theme)) {
    return context.BadArgument("the theme must take 2 to 254 bytes in GBK");
  }
  if (!ParseCategory(args[1], category, 1) || !ParseInt(args[2], order) ||
      (order != 0 && order != 1)) {
    return kExitUsage;
  }
  if (!context.OpenDictionary()) return kExitFailure;
  std::optional<CArchiveStore> store = MakeStore(context);
  if (!store) return kExitFailure;
  ArchiveEntry entry;
  if (!store->CreateArchive(theme, category, static_cast<ArchiveOrder>(order), entry)) {
    return context.Fail("cannot create the archive in " + store->study_dir());
  }
  auto out = context.Writer();
  WriteEntries(*out, {&entry, 1}, false);
  out->Finish();
  return kExitOk;
}

}  // namespace vocabrix::cli
