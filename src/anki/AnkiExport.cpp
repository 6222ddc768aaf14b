#include "anki/AnkiExport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "anki/AnkiCollection.h"
#include "anki/AnkiText.h"
#include "app/Phonetic.h"
#include "app/WordText.h"
#include "library/WordQueries.h"
#include "platform/text/FileErrors.h"
#include "platform/text/Format.h"
#include "platform/text/Gbk.h"
#include "review/Replay.h"
#include "study/ArchiveFiles.h"

namespace vocabrix::anki {
namespace {

// Progress steps of the zip's making and of the file's writing, after one step a word.
constexpr int kZipSteps = 100;
constexpr int kWriteSteps = 100;
constexpr int kProgressEvery = 64;  // words
constexpr std::size_t kCopyChunk = 1 << 20;

struct Recording {
  std::int64_t offset = 0;
  std::int64_t length = 0;
};

// Where each word's recording lies in the voice file, as far as the file holds it (a stored
// length is not trusted beyond the file's end). Nothing when there is no voice file (or no
// regular file at its name) or the dictionary has no voclib table; nothing, with errno in
// `error`, when the file is there but cannot be read.
std::unordered_map<int, Recording> Recordings(const DictConnection& db,
                                              const std::string& voice_file, int& error) {
  std::unordered_map<int, Recording> recordings;
  struct stat info {};
  if (::stat(voice_file.c_str(), &info) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) error = errno;
    return recordings;
  }
  if (!S_ISREG(info.st_mode)) return recordings;
  const int readable = ::open(voice_file.c_str(), O_RDONLY | O_CLOEXEC);
  if (readable < 0) {
    error = errno;
    return recordings;
  }
  ::close(readable);
  QueryTable table;
  if (!table.Run(db, "SELECT d_id, voice_idx, voice_len FROM voclib")) return recordings;
  for (int row = 0; row < table.rows(); ++row) {
    const std::int64_t offset = table.IntCell(row, 1);
    const std::int64_t length = table.IntCell(row, 2);
    // Offset 0 means no recording, as for speaking the word.
    if (offset <= 0 || length <= 0 || offset >= info.st_size) continue;
    recordings[table.IntCell(row, 0)] = {offset,
                                         std::min<std::int64_t>(length, info.st_size - offset)};
  }
  return recordings;
}

// The explanation's lines (GBK) as the panel shows them, HTML-escaped, joined by <br>.
std::string ExplanationHtml(std::string_view comment) {
  const std::string lines = ExplanationLines(comment);
  std::string html;
  std::size_t start = 0;
  while (start <= lines.size()) {
    std::size_t end = lines.find('\n', start);
    if (end == std::string::npos) end = lines.size();
    std::string_view line = std::string_view(lines).substr(start, end - start);
    const std::size_t last = line.find_last_not_of(' ');
    if (last != std::string_view::npos) {
      if (!html.empty()) html += "<br>";
      html += HtmlEscape(GbkToUtf8(line.substr(0, last + 1)));
    }
    start = end + 1;
  }
  return html;
}

// The id of the first card (单词 → 释义) of the word at `position`; the second card's is the
// next.
std::int64_t CardId(std::int64_t now_ms, int position) {
  return now_ms + 2 * static_cast<std::int64_t>(position);
}

// The revlog rows of the reviews the log's replay gives.
class RevlogVisitor final : public review::ReplayVisitor {
 public:
  RevlogVisitor(int words, std::int64_t now_ms) : builder_(words), now_ms_(now_ms) {}
  void Reviewed(const review::ReviewEntry& entry, const review::Card& before,
                const review::Card& after) override {
    builder_.Add(entry, before, after, CardId(now_ms_, entry.position));
  }
  void Skipped(const review::ReviewEntry&) override {}
  const std::vector<RevlogRow>& rows() const { return builder_.rows(); }

 private:
  RevlogBuilder builder_;
  std::int64_t now_ms_;
};

std::string MediaName(int word_id) {
  return "vocabrix-" + std::to_string(word_id) + ".mp3";
}

// Reports progress (each word, then the zip's making, then the file's writing); false once the
// learner has cancelled.
class Progress {
 public:
  Progress(const ExportProgress& report, int words)
      : report_(report), words_(words), total_(words + kZipSteps + kWriteSteps) {}
  bool Word(int done) {
    if (done % kProgressEvery == 0) Tell(done);
    return !cancelled_;
  }
  // Every word is done.
  bool WordsDone() {
    Tell(words_);
    return !cancelled_;
  }
  void Zip(double fraction) { Tell(words_ + static_cast<int>(fraction * kZipSteps)); }
  bool Write(double fraction) {
    Tell(words_ + kZipSteps + static_cast<int>(fraction * kWriteSteps));
    return !cancelled_;
  }
  bool cancelled() const { return cancelled_; }

 private:
  void Tell(int done) {
    if (report_ && !cancelled_ && !report_(done, total_)) cancelled_ = true;
  }
  const ExportProgress& report_;
  int words_;
  int total_;
  bool cancelled_ = false;
};

using ZipSource = std::unique_ptr<zip_source_t, void (*)(zip_source_t*)>;

bool AddBuffer(zip_t* zip, const char* name, const std::string& bytes, zip_int32_t method) {
  zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
  if (source == nullptr) return false;
  const zip_int64_t index = zip_file_add(zip, name, source, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    zip_source_free(source);
    return false;
  }
  return zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), method, 0) == 0;
}

bool AddRecording(zip_t* zip, const std::string& name, const std::string& voice_file,
                  const Recording& recording) {
  zip_source_t* source = zip_source_file(
      zip, voice_file.c_str(), static_cast<zip_uint64_t>(recording.offset), recording.length);
  if (source == nullptr) {
    // libzip (1.7) leaves its error unset where it cannot look at the file; errno tells why.
    const int why = errno;
    zip_error_t* error = zip_get_error(zip);
    if (zip_error_code_zip(error) == ZIP_ER_OK) {
      zip_error_set(error, why != 0 ? ZIP_ER_OPEN : ZIP_ER_INTERNAL, why);
    }
    return false;
  }
  const zip_int64_t index = zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    zip_source_free(source);
    return false;
  }
  return zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0) == 0;
}

// The media map and the recordings' names in the zip, in the notes' order.
struct Media {
  std::string map = "{";
  std::vector<std::pair<std::string, Recording>> files;  // zip name, where
};

// What libzip's `error` says failed: the voice library, the one file the zip reads, where the
// system would not open or read it (its errno, and libzip's words); else libzip's words.
ExportStatus ZipFailure(zip_error_t* error, ExportFailure& failure) {
  failure.cause = zip_error_strerror(error);
  const int code = zip_error_code_zip(error);
  if (zip_error_system_type(error) == ZIP_ET_SYS &&
      (code == ZIP_ER_OPEN || code == ZIP_ER_READ || code == ZIP_ER_SEEK)) {
    failure.error = zip_error_code_system(error);
    return ExportStatus::kVoiceLibraryUnreadable;
  }
  return ExportStatus::kZipFailed;
}

// Makes the zip in memory (into `buffer`, which outlives the archive): kOk, kCancelled or why it
// failed (ZipFailure).
ExportStatus MakeZip(zip_source_t* buffer, const std::string& collection, const Media& media,
                     const std::string& voice_file, Progress& progress, ExportFailure& failure) {
  zip_error_t error;
  zip_error_init(&error);
  zip_t* zip = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (zip == nullptr) {
    const ExportStatus status = ZipFailure(&error, failure);
    zip_error_fini(&error);
    return status;
  }
  zip_error_fini(&error);
  zip_source_keep(buffer);  // the archive's close would free it otherwise
  const std::string map = media.map + "}";
  bool ok = AddBuffer(zip, "collection.anki2", collection, ZIP_CM_DEFLATE) &&
            AddBuffer(zip, "media", map, ZIP_CM_DEFLATE);
  for (std::size_t i = 0; ok && i < media.files.size(); ++i) {
    ok = AddRecording(zip, media.files[i].first, voice_file, media.files[i].second);
  }
  zip_register_progress_callback_with_state(
      zip, 0.01,
      [](zip_t*, double fraction, void* state) { static_cast<Progress*>(state)->Zip(fraction); },
      nullptr, &progress);
  zip_register_cancel_callback_with_state(
      zip, [](zip_t*, void* state) { return static_cast<Progress*>(state)->cancelled() ? 1 : 0; },
      nullptr, &progress);
  if (ok && zip_close(zip) == 0) {
    return progress.cancelled() ? ExportStatus::kCancelled : ExportStatus::kOk;
  }
  const ExportStatus status =
      progress.cancelled() ? ExportStatus::kCancelled : ZipFailure(zip_get_error(zip), failure);
  zip_discard(zip);
  return status;
}

// Copies the zip made in memory into the file through `sink`, telling `progress` how far; false
// when a piece cannot be written or the learner cancels.
bool CopyOut(zip_source_t* buffer, const ByteSink& sink, Progress& progress) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_source_stat(buffer, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0 ||
      zip_source_open(buffer) != 0) {
    return false;
  }
  std::string chunk(kCopyChunk, '\0');
  std::uint64_t copied = 0;
  bool ok = true;
  for (;;) {
    const zip_int64_t n = zip_source_read(buffer, chunk.data(), chunk.size());
    if (n < 0) ok = false;
    if (n <= 0) break;
    copied += static_cast<std::uint64_t>(n);
    if (!sink(std::string_view(chunk.data(), static_cast<std::size_t>(n))) ||
        !progress.Write(stat.size == 0 ? 1.0 : static_cast<double>(copied) / stat.size)) {
      ok = false;
      break;
    }
  }
  const int saved = errno;
  zip_source_close(buffer);
  errno = saved;
  return ok;
}

// Anki's deck names are paths whose parts "::" separates: a theme holding it would become decks
// inside decks. Each "::" becomes a full-width colon, which reads as a colon in a Chinese title.
std::string DeckName(const std::string& theme) {
  std::string name;
  for (std::size_t i = 0; i < theme.size(); ++i) {
    if (theme.compare(i, 2, "::") == 0) {
      name += "\xEF\xBC\x9A";  // U+FF1A
      ++i;
    } else {
      name += theme[i];
    }
  }
  return name;
}

// The export as ExportAnkiPackage describes it, with the cause of a failure going to `failure`
// where it arises (the objects this destroys on the way out may change errno).
ExportStatus Export(const CArchiveStore& store, const DictConnection& db,
                    const std::string& voice_file, const StudyArchive& archive,
                    const std::string& out_path, std::int64_t now, const ExportProgress& report,
                    ExportSummary* summary, int day_start_hour, ExportFailure& failure) {
  // The target is looked at before any work: a name that cannot take the package is told at
  // once, and what stands there is never opened.
  const WriteTarget target = FindWriteTarget(out_path);
  if (!target.replaceable() || target.folder_error != 0) {
    failure.error = target.type == S_IFDIR ? EISDIR : target.folder_error;
    return target.replaceable() || target.type == S_IFDIR ? ExportStatus::kWriteFailed
                                                          : ExportStatus::kNotAFile;
  }

  std::vector<WordRecord> records;
  bool complete = true;
  for (int page = 0; page < CArchiveStore::PageCount(archive); ++page) {
    bool page_complete = false;
    if (!store.ReadPage(
            archive, page, [&](const WordRecord& r, int) { records.push_back(r); },
            &page_complete)) {
      return ExportStatus::kIncompleteArchive;
    }
    complete = complete && page_complete;
  }
  if (!complete) return ExportStatus::kIncompleteArchive;

  Collection collection;
  collection.now_ms = now * 1000;
  const CollectionDays days(now, day_start_hour);
  collection.crt = days.crt();
  collection.rollover = day_start_hour;
  // The log is read once: the cards and the revlog are of the same reviews.
  const int words = static_cast<int>(records.size());
  review::LogReplay replay(words, review::Scheduler(collection.parameters));
  RevlogVisitor revlog(words, collection.now_ms);
  review::ReviewLogRead read;
  if (!review::ReplayReviewLog(CArchiveStore::ReviewLogPath(archive.index_path), 0, replay, revlog,
                               read)) {
    return ExportStatus::kReviewLogUnreadable;
  }
  collection.revlog = revlog.rows();

  collection.deck_id = collection.now_ms;
  collection.deck_name = DeckName(GbkToUtf8(FieldText(archive.header.name)));
  const std::string category = HtmlEscape(GbkToUtf8(CategoryName(archive.header.category)));
  const std::string index_name = archive.index_path.substr(archive.index_path.rfind('/') + 1);
  const auto explanations = FetchExplanations(db, archive.header.category);
  const auto recordings = Recordings(db, voice_file, failure.error);
  if (failure.error != 0) return ExportStatus::kVoiceLibraryUnreadable;

  Progress progress(report, static_cast<int>(records.size()));
  Media media;
  std::set<int> media_words;
  for (int i = 0; i < words; ++i) {
    if (!progress.Word(i)) return ExportStatus::kCancelled;
    const WordRecord& r = records[static_cast<std::size_t>(i)];
    const int position = i + 1;
    NoteRow note;
    note.id = collection.now_ms + position;
    note.guid = StableGuid("vocabrix:" + index_name + ":" + std::to_string(r.word_id));
    note.sort_field = GbkToUtf8(FieldText(r.word));
    note.fields[0] = HtmlEscape(note.sort_field);
    note.fields[1] = HtmlEscape(PhoneticToIpa(FieldText(r.phonetic)));
    note.fields[2] = ExplanationHtml(explanations.Of(r.word_id, FieldText(r.explanation)));
    if (const auto recording = recordings.find(r.word_id); recording != recordings.end()) {
      const std::string name = MediaName(r.word_id);
      note.fields[3] = "[sound:" + name + "]";
      if (media_words.insert(r.word_id).second) {
        const std::string number = std::to_string(media.files.size());
        if (!media.files.empty()) media.map += ',';
        media.map += JsonString(number) + ":" + JsonString(name);
        media.files.emplace_back(number, recording->second);
      }
    }
    note.fields[4] = category;
    if (r.hard) note.tags.push_back("hard");
    if (r.learned) note.tags.push_back("learned");
    const std::int64_t card_id = CardId(collection.now_ms, position);
    collection.cards.push_back(
        {card_id, note.id, 0,
         ScheduleOf(replay.card(position), position, days, collection.parameters)});
    collection.cards.push_back({card_id + 1, note.id, 1,
                                ScheduleOf(review::Card(), position, days, collection.parameters)});
    collection.notes.push_back(std::move(note));
  }
  if (!progress.WordsDone()) return ExportStatus::kCancelled;

  std::string database;
  if (!WriteCollection(collection, database, &failure.cause)) {
    return ExportStatus::kCollectionFailed;
  }
  zip_error_t zip_error;
  zip_error_init(&zip_error);
  ZipSource buffer(zip_source_buffer_create(nullptr, 0, 0, &zip_error), &zip_source_free);
  const ExportStatus zipped =
      buffer ? MakeZip(buffer.get(), database, media, voice_file, progress, failure)
             : ZipFailure(&zip_error, failure);
  zip_error_fini(&zip_error);
  if (zipped != ExportStatus::kOk) return zipped;
  database = std::string();
  // What an export killed before its rename left (where the file system has no unnamed files).
  RemoveStaleTemporaries(DirectoryOf(target.path));
  std::int64_t written = 0;
  const bool stored = ReplaceFileAtomicallyFrom(target.path, [&](const ByteSink& sink) {
    return CopyOut(
        buffer.get(),
        [&](std::string_view piece) {
          written += static_cast<std::int64_t>(piece.size());
          return sink(piece);
        },
        progress);
  });
  if (!stored) {
    failure.error = errno;
    return progress.cancelled() ? ExportStatus::kCancelled : ExportStatus::kWriteFailed;
  }
  if (summary != nullptr) {
    summary->notes = static_cast<int>(collection.notes.size());
    summary->media = static_cast<int>(media.files.size());
    summary->reviews = static_cast<int>(collection.revlog.size());
    summary->bytes = written;
  }
  return ExportStatus::kOk;
}

}  // namespace

ExportStatus ExportAnkiPackage(const CArchiveStore& store, const DictConnection& db,
                               const std::string& voice_file, const StudyArchive& archive,
                               const std::string& out_path, std::int64_t now,
                               const ExportProgress& report, ExportSummary* summary,
                               ExportFailure* failure, int day_start_hour) {
  ExportFailure cause;
  const ExportStatus status =
      Export(store, db, voice_file, archive, out_path, now, report, summary, day_start_hour, cause);
  const int error = cause.error;
  if (failure != nullptr) *failure = std::move(cause);
  errno = error;
  return status;
}

std::string ExportFailureText(ExportStatus status, int error) {
  return ExportFailureText(status, ExportFailure{.error = error, .cause = {}});
}

std::string ExportFailureText(ExportStatus status, const ExportFailure& failure) {
  const int error = failure.error;
  // The libraries speak ASCII; an errno no case below names is told in the system's words.
  const std::string cause = Utf8ToGbk(failure.cause);
  switch (status) {
    case ExportStatus::kOk:
    case ExportStatus::kCancelled:
      return {};
    case ExportStatus::kIncompleteArchive:
      return "档案的单词文件缺失或不完整, 无法导出!";
    case ExportStatus::kReviewLogUnreadable:
      return "无法读取档案的复习记录, 无法导出!";
    case ExportStatus::kVoiceLibraryUnreadable:
      return FormatText("导出到Anki失败: 无法读取语音库: %s!",
                        error != 0 ? ReadFailureCause(error).c_str() : cause.c_str());
    case ExportStatus::kCollectionFailed:
      return FormatText("生成Anki卡片包失败: 卡片数据库出错(%s)!", cause.c_str());
    case ExportStatus::kZipFailed:
      return FormatText("生成Anki卡片包失败: 打包出错(%s)!", cause.c_str());
    case ExportStatus::kNotAFile:
      return "导出到Anki失败: 该名称是设备、管道或套接字, 不是普通文件, 不能覆盖!";
    case ExportStatus::kWriteFailed:
      break;
  }
  return FormatText("导出到Anki失败: %s!", WriteFailureCause(error).c_str());
}

}  // namespace vocabrix::anki
