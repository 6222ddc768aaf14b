// archive export INDEX: every record as CSV (RFC 4180, UTF-8) for flashcard programs, without
// a heading line: word, phonetic in IPA, explanation (one part of speech a line: the
// dictionary's whole explanation as the details panel shows it, the record's own first 63 bytes
// only for a word the dictionary no longer has), tags. With --apkg OUT (before or after INDEX):
// an Anki package at OUT instead (anki/AnkiExport.h), and a line of what it holds. OUT follows
// the rule of every file the learner names (FindWriteTarget, study/ArchiveFiles.h): a regular
// file is replaced whole, a device, FIFO, socket or folder is refused and left as it is, and a
// folder where no file can be made is told with the reason before any work. An archive whose
// data file lacks records is refused rather than exported in part. Every failure names its
// cause: the system's words for a file that cannot be read or written, SQLite's or libzip's own
// where one of them fails.
#include <cstring>
#include <ctime>

#include "ArchiveCommon.h"
#include "CliOutput.h"
#include "ReviewCommon.h"
#include "anki/AnkiExport.h"
#include "app/Phonetic.h"
#include "app/SpeakWord.h"
#include "app/WordText.h"
#include "library/WordQueries.h"
#include "platform/text/Gbk.h"
#include "study/ArchiveFiles.h"

namespace vocabrix::cli {

namespace {

// What stands at a name, for a message.
const char* TypeName(mode_t type) {
  switch (type) {
    case S_IFDIR:
      return "a folder";
    case S_IFCHR:
      return "a character device";
    case S_IFBLK:
      return "a block device";
    case S_IFIFO:
      return "a FIFO";
    case S_IFSOCK:
      return "a socket";
    default:
      return "something else";
  }
}

// Why no package can be written at `out`, or empty when it can.
std::string TargetProblem(const std::string& out) {
  const WriteTarget target = FindWriteTarget(out);
  if (!target.replaceable()) {
    return "cannot write " + out + ": it is " + TypeName(target.type) + ", not a regular file";
  }
  if (target.folder_error == 0) return {};
  const std::string dir = DirectoryOf(target.path);
  return "cannot write " + out + ": no file can be made in " +
         (dir.empty() ? std::string("the current folder") : "the folder " + dir) + ": " +
         std::strerror(target.folder_error);
}

int ExportPackage(CliContext& context, const CArchiveStore& store, const StudyArchive& archive,
                  const std::string& out_path) {
  if (const std::string problem = TargetProblem(out_path); !problem.empty()) {
    return context.Fail(problem);
  }
  if (!CheckDataFile(context, archive) || !context.OpenDictionary()) return kExitFailure;
  anki::ExportSummary summary;
  anki::ExportFailure failure;
  const std::string voice_file = context.program_dir() + kVoiceFileName;
  const anki::ExportStatus status =
      anki::ExportAnkiPackage(store, context.db(), voice_file, archive, out_path,
                              static_cast<std::int64_t>(std::time(nullptr)), {}, &summary, &failure,
                              ReadReviewSettings(context).day_start_hour);
  switch (status) {
    case anki::ExportStatus::kOk:
      context.out() << summary.notes << " notes, " << summary.media << " recordings, "
                    << summary.reviews << " reviews, " << summary.bytes << " bytes\n";
      return kExitOk;
    case anki::ExportStatus::kWriteFailed:
      return context.Fail("cannot write " + out_path + ": " + std::strerror(failure.error));
    case anki::ExportStatus::kNotAFile: {
      // Something else took the name meanwhile.
      const std::string problem = TargetProblem(out_path);
      return context.Fail(problem.empty() ? "cannot write " + out_path + ": not a regular file"
                                          : problem);
    }
    case anki::ExportStatus::kIncompleteArchive:
      return context.Fail("cannot read every record of " + archive.index_path);
    case anki::ExportStatus::kReviewLogUnreadable:
      return context.Fail("cannot read the review log of " + archive.index_path);
    case anki::ExportStatus::kVoiceLibraryUnreadable:
      return context.Fail("cannot read the voice library " + voice_file + ": " +
                          std::strerror(failure.error));
    case anki::ExportStatus::kCollectionFailed:
      return context.Fail("cannot make the package's collection: SQLite: " + failure.cause);
    case anki::ExportStatus::kZipFailed:
      return context.Fail("cannot make the package: libzip: " + failure.cause);
    case anki::ExportStatus::kCancelled:
      break;
  }
  return kExitFailure;
}

}  // namespace

int ArchiveExportCommand(CliContext& context, Args args) {
  const std::optional<CArchiveStore> store = MakeStore(context);
  if (!store) return kExitFailure;
  StudyArchive archive;
  if (!OpenForCommand(context, *store, args[0], archive)) return kExitFailure;
  if (const std::string* apkg = context.Option("--apkg")) {
    return ExportPackage(context, *store, archive, *apkg);
  }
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
