// ReviewWord: what the review window shows of one word of the archive: its record in the
// archive and, where the dictionary has it, its whole transcription and explanation (a record
// holds them cut to its fields).
#pragma once

#include <QString>

#include "app/Database.h"
#include "study/ArchiveStore.h"

namespace vocabrix::review {

struct ReviewWord {
  int position = 0;  // in the archive, from 1
  int word_id = 0;
  bool voice = false;
  QString word;
  QString phonetic;     // the stored bytes, drawn in the phonetic font
  QString explanation;  // plain lines
};

// The word at `position` of `archive`; false when its record cannot be read, errno telling why
// (ENODATA: the data file does not hold it). `db` may be closed: the record's own fields are
// shown then.
bool LoadReviewWord(const CArchiveStore& store, const StudyArchive& archive,
                    const DictConnection& db, int position, ReviewWord& word);

}  // namespace vocabrix::review
