// Exporting a study archive as an Anki package (.apkg): a zip holding `collection.anki2`
// (AnkiCollection.h), the `media` map {"0": "vocabrix-<word id>.mp3", ...} and the numbered
// recordings, cut from the voice file and stored as they are (MP3 does not deflate).
//
// One note a word, in the archive's order: 单词 and 音标 (IPA) from the archive, 释义 the
// dictionary's explanation as the details panel shows it (FetchExplanations, its lines joined by
// <br>; the archive's own shorter text when the dictionary lacks the word), 发音 its recording,
// 分类 the archive's category; tags "hard" and "learned" from the marks. The schedule of the first
// card (单词 → 释义) and the review log come from the archive's review log (AnkiSchedule.h); the
// second card is new. Texts are GBK in the archive and UTF-8 in the package; media names are
// made from word ids alone.
//
// The package goes where `out_path` leads, by the rule of FindWriteTarget (study/ArchiveFiles.h):
// a regular file there (a link followed) is replaced atomically, anything else is refused before
// any work and never opened, and a folder where no file can be made is told before any work too.
// On any failure, a cancel (also while the file is written) or a kill nothing is left behind and
// a file that was there stays as it was; what an earlier export killed in the same folder left
// is removed. An archive whose data file lacks records is refused rather than exported in part.
// Theme names become the deck's name with each "::" (Anki's separator of nested decks) made a
// full-width colon "：", so that the package holds one deck. Any one thread at a time for a
// dictionary connection (the connection is used on the calling thread). Errors arrive as the
// status, with their cause in ExportFailure: errno of the read or write that failed, the words
// of SQLite or libzip where one of them failed. A voice library that is there but cannot be read
// is a failure; without one the notes have no sound.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "anki/AnkiSchedule.h"
#include "app/Database.h"
#include "study/ArchiveStore.h"

namespace vocabrix::anki {

enum class ExportStatus {
  kOk,
  kIncompleteArchive,  // the data file cannot be read or lacks records
  kReviewLogUnreadable,
  kVoiceLibraryUnreadable,  // the voice library is there but cannot be read (errno)
  kCollectionFailed,        // SQLite could not make the collection (its words)
  kZipFailed,               // libzip could not make the zip in memory (its words)
  kWriteFailed,             // the package could not be written at out_path (a folder there: EISDIR)
  kNotAFile,  // out_path is a device, a FIFO or a socket (or a link to one): never replaced
  kCancelled,
};

// Told how far the export is (`done` of `total`: the words, the zip's making, the file's
// writing); returns false to cancel.
using ExportProgress = std::function<bool(int done, int total)>;

struct ExportSummary {
  int notes = 0;
  int media = 0;
  int reviews = 0;
  std::int64_t bytes = 0;  // the package's size
};

// Why an export failed, as far as it is known.
struct ExportFailure {
  int error = 0;      // errno of the read or write that failed; 0: none
  std::string cause;  // the failing library's own words (sqlite3_errmsg, zip_error_strerror)
};

// Exports `archive`, which `store` has opened. `voice_file` is the voice library (voclib.dat);
// without it (or without a recording) a word's 发音 is empty. `now` (UTC seconds) dates the
// collection: its day 0 begins at `day_start_hour` (4 a.m., as Anki's days do, unless the
// learner's review days begin at another hour, which the collection then names as its rollover)
// local time of that day. Afterwards errno is the failure's errno (0 without one).
ExportStatus ExportAnkiPackage(const CArchiveStore& store, const DictConnection& db,
                               const std::string& voice_file, const StudyArchive& archive,
                               const std::string& out_path, std::int64_t now,
                               const ExportProgress& progress = {},
                               ExportSummary* summary = nullptr, ExportFailure* failure = nullptr,
                               int day_start_hour = kAnkiDayStartHour);

// The learner's message for a failed export (GBK): what failed, and why in Chinese where errno
// tells it, else in the library's words; empty for kOk and kCancelled. `error` alone: errno
// after the export.
std::string ExportFailureText(ExportStatus status, const ExportFailure& failure);
std::string ExportFailureText(ExportStatus status, int error);

}  // namespace vocabrix::anki
