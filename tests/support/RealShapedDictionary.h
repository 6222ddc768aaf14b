// A small dictionary shaped like the real one: 142 words of ECDICT 1.1.0 (MIT licence) exactly
// as mkdict stores them (word, transcription, explanation, category bits) with their frequency
// ranks, and the inflected forms mkdict stores for seven of them (ECDICT's, then WordNet's
// irregular ones ECDICT lacks: "am", "are", "were" of be). The words are every headword
// of the real dictionary within the spelling suggestions' reach of the misspellings the search
// tests use and no farther than the right word, so suggestions rank here as on the real data;
// go, mouse, abandon, study, good, leave and be with forms that are headwords too
// (studied, better, left); and wash, wasp, waste, which "was" begins.
//
// WriteRealShapedDictionary writes them with DictWriter, d_id 1, 2, 3, ... in their order
// (mkdict's: case-insensitive alphabetical), with the search tables (word_forms,
// word_frequency) or, for a dictionary made before them, without.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>

namespace vocabrix::test {

struct RealShapedWord {
  const char* word;
  const char* symbol;
  const char* comment;  // GBK, line breaks as backslash and n
  int d_class;
  int frq;
  int bnc;
};

struct RealShapedForm {
  const char* form;
  const char* base;
  char kind;
};

std::span<const RealShapedWord> RealShapedWords();
std::span<const RealShapedForm> RealShapedForms();
// The d_id WriteRealShapedDictionary gives `word`; 0 for a word it does not hold.
int RealShapedId(std::string_view word);

::testing::AssertionResult WriteRealShapedDictionary(const std::string& path,
                                                     bool search_tables = true);

}  // namespace vocabrix::test
