// The search box's search: FetchSearch's rows, exactly and in their order, and beside them what
// the learner may have meant. The additions read the text folded (library/SearchText.h: blanks
// at the ends, full-width letters and capitals do not count): first the words the folded text
// begins, in any case, that the rows lack ("ABANDON", "ａｂａｎｄｏｎ", "asian" -> Asian; for a
// folded Chinese text its explanation search). An English text that is an inflected form adds
// the words it is a form of that the list does not hold ("went" -> go): after the rows when the
// text is a word itself ("better": better, betterment, good), else at the head of the list
// ("was": be, wash, wasp, ...). An English text that finds nothing at all gets
// spelling suggestions ("recieve" -> receive). Every word carries how it was found, so a view or
// the command-line tool can show the additions apart from the rows.
//
// An explanation search is served from an ExplanationIndex, built on the first one (unless
// the options turn it off: a one-off search is quicker as the SQL scan), with FetchSearch's
// rows; a caller that builds the index on a thread of its own hands it over with
// TakeExplanationIndex, and NeedsExplanationIndex tells it which texts to hold back until
// then. The spelling index is built on the first suggestion. Both assume the dictionary stays
// as it is: the connection must stay open, on the same file, for the object's life (as the word
// library view's does). A dictionary without the forms and frequency tables offers no forms or
// suggestions. User-interface thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/Database.h"
#include "library/ExplanationIndex.h"
#include "library/SpellingSuggestions.h"
#include "library/WordQueries.h"

namespace vocabrix {

// What the search box's status line says above spelling suggestions, and when a text finds
// nothing at all (GBK).
inline constexpr char kSuggestionStatus[] = "没有找到，您要找的是不是：";
inline constexpr char kNothingFoundStatus[] = "没有找到";

// A word of the search's list and how it was found.
struct FoundWord {
  enum class Source {
    kQuery,       // a row of FetchSearch for the text
    kFolded,      // a row the text finds folded (SearchText.h), case aside, that kQuery lacks
    kForm,        // a word the text is an inflected form of
    kSuggestion,  // a spelling suggestion (nothing else was found)
  };
  WordRow row;
  Source source = Source::kQuery;
  std::string form;   // kForm: the form as the dictionary lists it (the text, folded if need be)
  std::string kinds;  // kForm: the kinds of form, letters of "pdi3srtf" (see FormBase)
  int distance = 0;   // kSuggestion: the edit distance
  // Whether the word is marked as added beside the text's rows (a form's word, a suggestion).
  bool added() const { return source == Source::kForm || source == Source::kSuggestion; }
};

struct SearchResult {
  std::vector<FoundWord> words;  // in the order they are shown
  // FetchSearch's rows, in its order.
  std::vector<WordRow> QueryRows() const;
  // Whether the words are spelling suggestions (nothing else is then listed).
  bool suggesting() const {
    return !words.empty() && words[0].source == FoundWord::Source::kSuggestion;
  }
};

// What the explanation cell and the details panel lead with for an added form: "went: go 的过去式"
// (GBK); empty for a suggestion.
std::string RelationText(const FoundWord& found);

class WordSearch {
 public:
  struct Options {
    bool explanation_index = true;
  };
  explicit WordSearch(const DictConnection& db) : WordSearch(db, Options{}) {}
  WordSearch(const DictConnection& db, Options options) : db_(db), options_(options) {}

  // Fills `result`; false, with nothing in it, when FetchSearch fails.
  bool Run(std::string_view text, int category, SearchResult& result);

  // The indexes, built when first asked for (an empty one when they cannot be built).
  const ExplanationIndex& explanation_index();
  // Whether Run(text) would build the explanation index first: the text or its folded form is
  // an explanation search, the index is on, and it has been neither built nor handed over.
  bool NeedsExplanationIndex(std::string_view text) const;
  // The explanation index built elsewhere, from this dictionary; one that is not built (it
  // could not be) leaves explanation searches to the SQL scan.
  void TakeExplanationIndex(ExplanationIndex index);
  const SpellingIndex& spelling_index();

 private:
  // FetchSearch's rows, or for an explanation search the index's when it is on.
  bool Query(std::string_view text, int category, std::vector<WordRow>& rows);
  void AddFolded(std::string_view text, const std::string& folded, int category,
                 SearchResult& result);
  void AddForms(std::string_view text, const std::string& folded, int category,
                SearchResult& result);
  void AddSuggestions(std::string_view text, int category, SearchResult& result);

  const DictConnection& db_;
  Options options_;
  ExplanationIndex explanations_;
  bool explanations_tried_ = false;
  SpellingIndex spelling_;
  bool spelling_tried_ = false;
};

}  // namespace vocabrix
