/*
 * Loads one archive word for the review window by reading the page that holds its position and
 * keeping the record found there. The dictionary's full transcription and explanation replace the
 * record's shorter fields when present.
 */
#include "review/view/ReviewWord.h"

#include <cerrno>

#include "app/WordText.h"
#include "library/WordQueries.h"
#include "platform/raster/GbkQt.h"
#include "platform/text/Gbk.h"

namespace vocabrix::review {

bool LoadReviewWord(const CArchiveStore& store, const StudyArchive& archive,
                    const DictConnection& db, int position, ReviewWord& word) {
  if (position < 1) {
    errno = EINVAL;
    return false;
  }
  bool found = false;
  WordRecord record;
  // Positions start at 1, so position kRecordsPerPage is still page 0 and kRecordsPerPage + 1
  // begins page 1.
  const int page = (position - 1) / kRecordsPerPage;
  if (!store.ReadPage(archive, page, [&](const WordRecord& read, int at) {
        if (at != position) return;
        record = read;
        found = true;
      })) {
    return false;
  }
  // The page was read but held no record at this position.
  if (!found) {
    errno = ENODATA;
    return false;
  }
  word.position = position;
  word.word_id = record.word_id;
  word.voice = record.voice != 0;
  word.word = GbkToQString(FieldText(record.word));
  std::string phonetic(FieldText(record.phonetic));
  std::string comment(FieldText(record.explanation));
  WordDetails details;
  // When the dictionary gives no details, the record's own fields stay.
  if (FetchDetails(db, record.word_id, details)) {
    phonetic = FieldText(details.d_symbol);
    comment = FieldText(details.d_comment);
  }
  word.phonetic = GbkToQString(phonetic);
  word.explanation = GbkToQString(ExplanationLines(comment));
  return true;
}

}  // namespace vocabrix::review
