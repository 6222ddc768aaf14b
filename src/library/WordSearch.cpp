#include "library/WordSearch.h"

#include <algorithm>

#include "library/WordForms.h"
#include "platform/text/Gbk.h"

namespace vocabrix {

std::string RelationText(const AddedWord& added) {
  if (added.kind != AddedWord::Kind::kForm) return {};
  return FormRelationText(added.form, FieldText(added.row.d_word), added.kinds);
}

const ExplanationIndex& WordSearch::explanation_index() {
  if (!explanations_tried_) {
    explanations_tried_ = true;
    explanations_.Build(db_);
  }
  return explanations_;
}

const SpellingIndex& WordSearch::spelling_index() {
  if (!spelling_tried_) {
    spelling_tried_ = true;
    spelling_.Build(db_);
  }
  return spelling_;
}

bool WordSearch::Run(std::string_view text, int category, SearchResult& result) {
  result = SearchResult();
  const bool explanation = IsExplanationSearch(text);
  const bool found = explanation && options_.explanation_index && explanation_index().built()
                         ? explanations_.Search(text, category, result.rows)
                         : FetchSearch(db_, text, category, result.rows);
  if (!found) return false;
  if (explanation || text.empty()) return true;

  std::vector<FormBase> bases = FindFormBases(db_, text);
  std::erase_if(bases, [&](const FormBase& base) {
    return std::any_of(result.rows.begin(), result.rows.end(),
                       [&](const WordRow& row) { return row.d_id == base.d_id; });
  });
  std::vector<int> ids;
  for (const FormBase& base : bases) ids.push_back(base.d_id);
  std::vector<WordRow> rows;
  if (!ids.empty() && FetchWordsById(db_, ids, category, rows)) {
    for (const WordRow& row : rows) {
      auto base = std::find_if(bases.begin(), bases.end(),
                               [&](const FormBase& b) { return b.d_id == row.d_id; });
      result.added.push_back({row, AddedWord::Kind::kForm, std::string(text), base->kinds, 0});
    }
  }
  if (!result.rows.empty() || !result.added.empty()) return true;

  std::vector<Suggestion> suggestions = spelling_index().Suggest(text, category);
  ids.clear();
  for (const Suggestion& suggestion : suggestions) ids.push_back(suggestion.d_id);
  if (!ids.empty() && FetchWordsById(db_, ids, category, rows)) {
    for (const WordRow& row : rows) {
      auto suggestion = std::find_if(suggestions.begin(), suggestions.end(),
                                     [&](const Suggestion& s) { return s.d_id == row.d_id; });
      result.added.push_back({row, AddedWord::Kind::kSuggestion, {}, {}, suggestion->distance});
    }
  }
  return true;
}

}  // namespace vocabrix
