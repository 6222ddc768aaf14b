// What the speech synthesiser is asked to say for a dictionary word, and where its recording is
// cached.
//
// Most words are spoken as written. Abbreviations with "." or "/" are spelled out ("e.g." ->
// "for example", "a.m." -> "A M") so the synthesiser does not read the punctuation. The texts
// reach festival as string literals of its Scheme scripts, quoted by SchemeString.
#pragma once

#include <string>
#include <string_view>

namespace vocabrix::mkvoice {

// The text to speak for `word` (ASCII or UTF-8).
std::string SpokenForm(std::string_view word);

// `text` as a Scheme string literal, quotes included.
std::string SchemeString(std::string_view text);

// A file-name stem for a spoken text: lowercase letters, digits and '-' as they are, every other
// byte as '_' and two hex digits, so that different texts never share a name.
std::string CacheStem(std::string_view spoken);

}  // namespace vocabrix::mkvoice
