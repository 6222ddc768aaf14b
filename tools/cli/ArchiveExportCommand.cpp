// archive export INDEX: every record as CSV (RFC 4180, UTF-8) for flashcard programs, without
// a heading line: word, phonetic in IPA, explanation (one part of speech a line), tags. An
// archive whose data file lacks records is refused rather than exported in part.
#include "ArchiveCommon.h"
#include "CliOutput.h"
#include "app/Phonetic.h"
#include "app/WordText.h"
#include "platform/text/Gbk.h"

namespace vocabrix::cli {

int ArchiveExportCommand(CliContext& context, Args args) {
  const std::optional<CArchiveStore> store = MakeStore(context);
  if (!store) return kExitFailure;
  StudyArchive archive;
  if (!OpenForCommand(context, *store, args[0], archive)) return kExitFailure;
  if (!CheckDataFile(context, archive)) return kExitFailure;
  std::string csv;
  auto sink = [&](const WordRecord& r, int) {
    std::string tags;
    if (r.learned) tags = "learned";
    if (r.hard) tags += tags.empty() ? "hard" : " hard";
    AppendCsvLine(csv, {GbkToUtf8(FieldText(r.word)), PhoneticToIpa(FieldText(r.phonetic)),
                        GbkToUtf8(ExplanationLines(FieldText(r.explanation))), tags});
  };
  for (int page = 0; page < CArchiveStore::PageCount(archive); ++page) {
    if (!store->ReadPage(archive, page, sink)) {
      return context.Fail("cannot read the data file of " + archive.index_path);
    }
  }
  context.out() << csv;
  return kExitOk;
}

}  // namespace vocabrix::cli
