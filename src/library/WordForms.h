// Inflected forms: which dictionary words a typed text is a form of ("went" of go, "mice" of
// mouse), read from the dictionary's word_forms table (written by mkdict from ECDICT and
// WordNet's exception lists), and the relation as the learner reads it ("went: go 的过去式").
//
// A dictionary without the table knows no forms: FindFormBases then finds nothing, silently,
// like every failing query. Texts are GBK. User-interface thread only, like the connection.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/Database.h"

namespace vocabrix {

// A word that a text is a form of, and the kinds of form: letters of "pdi3srtf" in that order
// (past tense, past participle, -ing form, third person singular, plural, comparative,
// superlative, and f: a form whose kind the source does not give, "were" of be). A row of
// another kind is skipped.
struct FormBase {
  int d_id = 0;
  std::string kinds;
};

// The words `form` is a form of, exactly as written, in the table's order (the search looks up
// the typed text folded: library/SearchText.h).
std::vector<FormBase> FindFormBases(const DictConnection& db, std::string_view form);

// The Chinese name of a kind of form ("过去式"); empty for a letter that is no kind.
std::string_view FormKindName(char kind);
// "FORM: BASE 的KIND" with the kinds' names joined by "、": "studied: study 的过去式、过去分词".
std::string FormRelationText(std::string_view form, std::string_view base, std::string_view kinds);

}  // namespace vocabrix
