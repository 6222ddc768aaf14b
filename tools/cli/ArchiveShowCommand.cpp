// archive show INDEX [PAGE | --hard]: the header and one page of records (PAGE from 1) or
// every record marked hard.
#include <algorithm>
#include <vector>

#include "ArchiveCommon.h"
#include "CliOutput.h"
#include "platform/text/Gbk.h"

namespace vocabrix::cli {
namespace {

struct Shown {
  WordRecord record;
  int position;
};

void WriteJson(CliContext& context, const ArchiveHeader& h, const std::vector<Shown>& shown) {
  JsonWriter json(context.out());
  json.BeginObject()
      .Key("header")
      .BeginObject()
      .Field("total_words", h.total_words)
      .Field("unlearned_count", h.unlearned_count)
      .Field("hard_count", h.hard_count)
      .Field("category", h.category)
      .Field("order", h.order)
      .Field("last_learned", h.last_learned)
      .GbkField("name", FieldText(h.name))
      .GbkField("created", FieldText(h.created))
      .GbkField("data_file", FieldText(h.data_file))
      .EndObject();
  json.Key("records").BeginArray();
  for (const Shown& s : shown) {
    const WordRecord& r = s.record;
    json.BeginObject()
        .Field("position", s.position)
        .Field("offset", r.offset)
        .Field("word_id", r.word_id)
        .Field("learned", r.learned)
        .Field("voice", r.voice)
        .Field("hard", r.hard)
        .GbkField("word", FieldText(r.word))
        .GbkField("phonetic", FieldText(r.phonetic))
        .GbkField("explanation", FieldText(r.explanation))
        .EndObject();
  }
  json.EndArray().EndObject().Finish();
}

void WriteTsv(CliContext& context, const ArchiveHeader& h, const std::vector<Shown>& shown) {
  auto n = [](long long value) { return std::to_string(value); };
  WriteTsvLine(context.out(),
               {n(h.total_words), n(h.unlearned_count), n(h.hard_count), n(h.category), n(h.order),
                n(h.last_learned), GbkToUtf8(FieldText(h.name)), GbkToUtf8(FieldText(h.created)),
                GbkToUtf8(FieldText(h.data_file))});
  for (const Shown& s : shown) {
    const WordRecord& r = s.record;
    WriteTsvLine(context.out(),
                 {n(s.position), n(r.offset), n(r.word_id), n(r.learned), n(r.voice), n(r.hard),
                  GbkToUtf8(FieldText(r.word)), GbkToUtf8(FieldText(r.phonetic)),
                  GbkToUtf8(FieldText(r.explanation))});
  }
}

}  // namespace

int ArchiveShowCommand(CliContext& context, Args args) {
  bool hard = args.size() > 1 && args[1] == "--hard";
  int page = 1;
  if (args.size() > 1 && !hard && (!ParseInt(args[1], page) || page < 1)) return kExitUsage;
  CArchiveStore store = MakeStore(context);
  StudyArchive archive;
  if (!OpenForCommand(context, store, args[0], archive)) return kExitFailure;

  std::vector<Shown> shown;
  auto sink = [&](const WordRecord& record, int position) { shown.push_back({record, position}); };
  bool read;
  if (hard) {
    // The study view shows at most this many hard words.
    archive.header.hard_count = std::min(archive.header.hard_count, kMaxHardWords);
    read = store.ReadHardWords(archive, sink);
  } else {
    read = store.ReadPage(archive, page - 1, sink);
  }
  if (!read) return context.Fail("cannot read the data file of " + archive.index_path);
  if (context.json()) {
    WriteJson(context, archive.header, shown);
  } else {
    WriteTsv(context, archive.header, shown);
  }
  return kExitOk;
}

}  // namespace vocabrix::cli
