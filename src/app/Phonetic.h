// Phonetic transcriptions as the dictionary stores them.
//
// d_symbol holds ASCII only: each IPA symbol the dictionary uses is one uppercase ASCII letter
// that the font "Vocabrix Phonetic Plain" draws as that symbol (lowercase letters, digits and
// punctuation are themselves). This table stands here once; the data tools map IPA to bytes,
// and exports map the bytes back to IPA for programs that do not have the font.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vocabrix {

// The face every transcription is drawn in, and its font file in the program directory (the
// program loads it at start-up: program/PhoneticFont.h).
inline constexpr char kPhoneticFontFace[] = "Vocabrix Phonetic Plain";
inline constexpr char kPhoneticFontFile[] = "VocabrixPhonetic.ttf";

// One uppercase byte and the IPA symbol the font draws for it.
struct PhoneticSymbol {
  char byte;
  char16_t ipa;
};
inline constexpr PhoneticSymbol kPhoneticSymbols[] = {
    {'A', u'\u0251'}, {'C', u'\u00E6'}, {'D', u'\u00F0'}, {'E', u'\u025B'}, {'G', u'\u0261'},
    {'I', u'\u026A'}, {'L', u'\u02CC'}, {'M', u'\u02D0'}, {'N', u'\u014B'}, {'O', u'\u0254'},
    {'P', u'\u02C8'}, {'Q', u'\u0252'}, {'R', u'\u025C'}, {'S', u'\u0283'}, {'T', u'\u03B8'},
    {'U', u'\u028A'}, {'V', u'\u028C'}, {'W', u'\u025A'}, {'X', u'\u0259'}, {'Y', u'\u025D'},
    {'Z', u'\u0292'},
};

// A transcription in IPA (UTF-8) -> the stored bytes. Besides the table: є and ε read as ɛ, ә as ə,
// "^" as ɡ, a backslash as ɜ; no-break spaces are dropped. Any other character outside
// printable ASCII (and any uppercase letter) is dropped and counted in `dropped`.
std::string PhoneticFromIpa(std::string_view ipa, std::size_t* dropped = nullptr);

// Stored bytes -> IPA in UTF-8 (the reverse of the table; other bytes stay as they are).
std::string PhoneticToIpa(std::string_view stored);

}  // namespace vocabrix
