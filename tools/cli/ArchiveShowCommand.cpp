// archive show INDEX [PAGE | --hard]: the header and one page of records (PAGE from 1) or
// every record marked hard. An archive whose data file lacks records is refused.
#include <algorithm>

#include "ArchiveCommon.h"
#include "platform/text/Gbk.h"

namespace vocabrix::cli {
namespace {

// Written as a nested record named "header" inside the command's outer record, before the
// "records" list.
void WriteHeader(RecordWriter& out, const ArchiveHeader& h) {
  out.BeginRecord("header");
  out.Int("total_words", h.total_words);
  out.Int("unlearned_count", h.unlearned_count);
  out.Int("hard_count", h.hard_count);
  out.Int("category", h.category);
  out.Int("order", h.order);
  out.Int("last_learned", h.last_learned);
  out.Gbk("name", FieldText(h.name));
  out.Gbk("created", FieldText(h.created));
  out.Gbk("data_file", FieldText(h.data_file));
  out.EndRecord();
}

void WriteRecord(RecordWriter& out, const WordRecord& r, int position) {
  out.BeginRecord();
  out.Int("position", position);
  out.Int("offset", r.offset);
  out.Int("word_id", r.word_id);
  out.Int("learned", r.learned);
  out.Int("voice", r.voice);
  out.Int("hard", r.hard);
  out.Gbk("word", FieldText(r.word));
  out.Phonetic("phonetic", FieldText(r.phonetic));
  out.Explanation("explanation", FieldText(r.explanation));
  out.EndRecord();
}

}  // namespace

int ArchiveShowCommand(CliContext& context, Args args) {
  const bool hard = context.Option("--hard") != nullptr;
  // Combining --hard and PAGE is reported as a bad argument with its reason, while a malformed
  // PAGE only gives the usage exit.
  if (hard && args.size() > 1) return context.BadArgument("--hard shows no PAGE");
  int page = 1;
  // PAGE counts from 1 for the learner; ReadPage gets page - 1.
  if (args.size() > 1 && (!ParseInt(args[1], page) || page < 1)) return kExitUsage;
  const std::optional<CArchiveStore> store = MakeStore(context);
  if (!store) return kExitFailure;
  StudyArchive archive;
  if (!OpenForCommand(context, *store, args[0], archive)) return kExitFailure;
  // Checked before any output starts, so a short data file produces only the failure message.
  if (!CheckDataFile(context, archive)) return kExitFailure;
  // Only the loaded copy of the header is capped; the printed header carries the capped
  // hard_count.
  if (hard) {
    // The study view shows at most this many hard words.
    archive.header.hard_count = std::min(archive.header.hard_count, kMaxHardWords);
  }

  auto out = context.Writer();
  // The outer record holds the header and then the list of records that the sink fills while the
  // store reads.
  out->BeginRecord();
  WriteHeader(*out, archive.header);
  out->BeginList("records");
  auto sink = [&](const WordRecord& record, int position) { WriteRecord(*out, record, position); };
  bool read = hard ? store->ReadHardWords(archive, sink) : store->ReadPage(archive, page - 1, sink);
  if (!read) return context.Fail("cannot read the data file of " + archive.index_path);
  out->EndList();
  out->EndRecord();
  out->Finish();
  return kExitOk;
}

}  // namespace vocabrix::cli
