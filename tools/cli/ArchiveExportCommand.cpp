// archive export INDEX: every record as CSV (RFC 4180, UTF-8) for flashcard programs, without
// a heading line: word, phonetic in IPA, explanation (one part of speech a line: the
// dictionary's whole explanation as the details panel shows it, the record's own first 63 bytes
// only for a word the dictionary no longer has), tags. With --apkg OUT (before or after INDEX):
// an Anki package at OUT instead (anki/AnkiExport.h), and a line of what it holds. An archive
// whose data file lacks records is refused rather than exported in part.
#include <cerrno>
#include <ctime>

#include "ArchiveCommon.h"
#include "CliOutput.h"
#include "anki/AnkiExport.h"
#include "app/Phonetic.h"
#include "app/SpeakWord.h"
#include "app/WordText.h"
#include "library/WordQueries.h"
#include "platform/text/Gbk.h"

namespace vocabrix::cli {

namespace {

int ExportPackage(CliContext& context, const CArchiveStore& store, const StudyArchive& archive,
                  const std::string& out_path) {
  if (!context.OpenDictionary()) return kExitFailure;
  anki::ExportSummary summary;
  const anki::ExportStatus status = anki::ExportAnkiPackage(
      store, context.db(), context.program_dir() + kVoiceFileName, archive, out_path,
      static_cast<std::int64_t>(std::time(nullptr)), {}, &summary);
  if (status != anki::ExportStatus::kOk) {
    return context.Fail(GbkToUtf8(anki::ExportFailureText(status, errno)));
  }
  context.out() << summary.notes << " notes, " << summary.media << " recordings, "
                << summary.reviews << " reviews, " << summary.bytes << " bytes\n";
  return kExitOk;
}

}  // namespace

int ArchiveExportCommand(CliContext& context, Args args) {
  std::string index;
  std::string apkg;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--apkg" && i + 1 < args.size() && apkg.empty()) {
      apkg = args[++i];
    } else if (index.empty() && !args[i].starts_with("--")) {
      index = args[i];
    } else {
      return context.BadArgument("unexpected argument " + args[i]);
    }
  }
  if (index.empty() || (apkg.empty() && args.size() != 1)) {
    return context.BadArgument("archive export needs INDEX");
  }
  const std::optional<CArchiveStore> store = MakeStore(context);
  if (!store) return kExitFailure;
  StudyArchive archive;
  if (!OpenForCommand(context, *store, index, archive)) return kExitFailure;
  if (!apkg.empty()) return ExportPackage(context, *store, archive, apkg);
  if (!CheckDataFile(context, archive) || !context.OpenDictionary()) return kExitFailure;
  const auto explanations = FetchExplanations(context.db(), archive.header.category);
  std::string csv;
  auto sink = [&](const WordRecord& r, int) {
    std::string tags;
    if (r.learned) tags = "learned";
    if (r.hard) tags += tags.empty() ? "hard" : " hard";
    AppendCsvLine(
        csv,
        {GbkToUtf8(FieldText(r.word)), PhoneticToIpa(FieldText(r.phonetic)),
         GbkToUtf8(ExplanationLines(explanations.Of(r.word_id, FieldText(r.explanation)))), tags});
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
