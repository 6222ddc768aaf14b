// The two texts of markup the word library view shows: its category menu and a word's details.
//
// Words, transcriptions and explanations are inserted as the dictionary holds them (GBK), not
// escaped: the dictionary is the program's own and its texts hold no markup. User-interface
// thread only (the details read the dictionary connection).
#pragma once

#include <string>

#include "app/Database.h"

namespace vocabrix {

// The menu of the eleven categories as a centred table, `current` highlighted in magenta; each
// entry a link whose msg is the category's id.
std::string CategoryMenuMarkup(int current);

// The details panel of word `word_id`: the word, its transcription (in the phonetic face) and,
// for a word whose d_voice is 1, the speaker icon as a link whose msg is the id; then the
// prepared explanation. A negative id gives the placeholder line; a word that cannot be read
// (failing query, no such id) only the empty table. A `lead` that is not empty (an added
// form's relation, "went: go 的过去式") stands on a line of its own above the word.
std::string DetailsMarkup(const DictConnection& db, int word_id, const std::string& lead = {});

inline constexpr char kDetailsPlaceholder[] = "点击上面每行可以出现详细解释";

}  // namespace vocabrix
