#include "library/WordSearch.h"

#include <algorithm>
#include <utility>

#include "library/SearchText.h"
#include "library/WordForms.h"
#include "platform/text/Gbk.h"

namespace vocabrix {
namespace {

bool Lists(const SearchResult& result, int d_id) {
  return std::any_of(result.words.begin(), result.words.end(),
                     [d_id](const FoundWord& found) { return found.row.d_id == d_id; });
}

}  // namespace

std::vector<WordRow> SearchResult::QueryRows() const {
  std::vector<WordRow> rows;
  for (const FoundWord& found : words) {
    if (found.source == FoundWord::Source::kQuery) rows.push_back(found.row);
  }
  return rows;
}

std::string RelationText(const FoundWord& found) {
  if (found.source != FoundWord::Source::kForm) return {};
  return FormRelationText(found.form, FieldText(found.row.d_word), found.kinds);
}

const ExplanationIndex& WordSearch::explanation_index() {
  if (!explanations_tried_) {
    explanations_tried_ = true;
    explanations_.Build(db_);
  }
  return explanations_;
}

bool WordSearch::NeedsExplanationIndex(std::string_view text) const {
  if (!options_.explanation_index || explanations_tried_) return false;
  return IsExplanationSearch(text) || IsExplanationSearch(FoldSearchText(text));
}

void WordSearch::TakeExplanationIndex(ExplanationIndex index) {
  explanations_ = std::move(index);
  explanations_tried_ = true;
}

const SpellingIndex& WordSearch::spelling_index() {
  if (!spelling_tried_) {
    spelling_tried_ = true;
    spelling_.Build(db_);
  }
  return spelling_;
}

bool WordSearch::Query(std::string_view text, int category, std::vector<WordRow>& rows) {
  return IsExplanationSearch(text) && options_.explanation_index && explanation_index().built()
             ? explanations_.Search(text, category, rows)
             : FetchSearch(db_, text, category, rows);
}

bool WordSearch::Run(std::string_view text, int category, SearchResult& result) {
  result = SearchResult();
  std::vector<WordRow> rows;
  if (!Query(text, category, rows)) return false;
  for (WordRow& row : rows) {
    result.words.push_back({std::move(row), FoundWord::Source::kQuery, {}, {}, 0});
  }
  // The additions read the text folded; a text of blanks alone adds nothing.
  const std::string folded = FoldSearchText(text);
  if (folded.empty()) return true;
  AddFolded(text, folded, category, result);
  if (IsExplanationSearch(folded)) return true;
  AddForms(text, folded, category, result);
  if (result.words.empty()) AddSuggestions(folded, category, result);
  return true;
}

void WordSearch::AddFolded(std::string_view text, const std::string& folded, int category,
                           SearchResult& result) {
  // A text typed as it is folded that found words has nothing more to find.
  if (folded == text && !result.words.empty()) return;
  std::vector<WordRow> rows;
  if (IsExplanationSearch(folded)) {
    if (folded == text || !Query(folded, category, rows)) return;
  } else if (!FetchPrefixAnyCase(db_, folded, category, rows)) {
    return;
  }
  for (WordRow& row : rows) {
    if (result.words.size() >= static_cast<std::size_t>(kSearchLimit)) break;
    if (Lists(result, row.d_id)) continue;
    result.words.push_back({std::move(row), FoundWord::Source::kFolded, {}, {}, 0});
  }
}

void WordSearch::AddForms(std::string_view text, const std::string& folded, int category,
                          SearchResult& result) {
  // A form as the dictionary lists it: as typed but for blanks and width ("Americans"), else
  // folded ("Went" is "went").
  std::string form = NormalizeSearchText(text);
  std::vector<FormBase> bases = FindFormBases(db_, form);
  if (bases.empty() && folded != form) bases = FindFormBases(db_, form = folded);
  std::erase_if(bases, [&](const FormBase& base) { return Lists(result, base.d_id); });
  std::vector<int> ids;
  for (const FormBase& base : bases) ids.push_back(base.d_id);
  std::vector<WordRow> rows;
  if (ids.empty() || !FetchWordsById(db_, ids, category, rows)) return;
  // A text that is no word itself is looked for as the word it is a form of: that word leads.
  // A text that is a word (its own row always first of a prefix search) keeps its rows as the
  // query gives them, and the words it is a form of follow them.
  auto at = result.words.begin();
  if (at != result.words.end() && FoldSearchText(FieldText(at->row.d_word)) == folded) {
    at = result.words.end();
  }
  std::vector<FoundWord> forms;
  for (WordRow& row : rows) {
    auto base = std::find_if(bases.begin(), bases.end(),
                             [&](const FormBase& b) { return b.d_id == row.d_id; });
    forms.push_back({std::move(row), FoundWord::Source::kForm, form, base->kinds, 0});
  }
  result.words.insert(at, forms.begin(), forms.end());
}

void WordSearch::AddSuggestions(std::string_view text, int category, SearchResult& result) {
  std::vector<Suggestion> suggestions = spelling_index().Suggest(text, category);
  std::vector<int> ids;
  for (const Suggestion& suggestion : suggestions) ids.push_back(suggestion.d_id);
  std::vector<WordRow> rows;
  if (ids.empty() || !FetchWordsById(db_, ids, category, rows)) return;
  for (WordRow& row : rows) {
    auto suggestion = std::find_if(suggestions.begin(), suggestions.end(),
                                   [&](const Suggestion& s) { return s.d_id == row.d_id; });
    result.words.push_back(
        {std::move(row), FoundWord::Source::kSuggestion, {}, {}, suggestion->distance});
  }
}

}  // namespace vocabrix
