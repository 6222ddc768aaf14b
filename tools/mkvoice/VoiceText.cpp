/*
 * Turns dictionary words into the text festival speaks, quotes that text for a Scheme script and
 * derives its cache file name. SpokenForm tries the fixed spelling table first, then dotted
 * letters, then turns dots and slashes into spaces. SchemeString escapes only quotes and
 * backslashes. CacheStem hex-escapes every byte outside a-z, 0-9 and '-'.
 */
#include "VoiceText.h"

#include <cctype>
#include <cstdio>

namespace vocabrix::mkvoice {
namespace {

struct Spelling {
  std::string_view word;
  std::string_view spoken;
};
// Abbreviations of the word list that are read as the words they stand for.
constexpr Spelling kSpellings[] = {
    {"c/o", "care of"},         {"cf.", "compare"},   {"Col.", "colonel"},    {"Dec.", "December"},
    {"e.g.", "for example"},    {"Feb.", "February"}, {"i.e.", "that is"},    {"Jan.", "January"},
    {"Jul.", "July"},           {"Jun.", "June"},     {"kg.", "kilogram"},    {"lb.", "pound"},
    {"Mar.", "March"},          {"Mr.", "mister"},    {"Mrs.", "missus"},     {"Ms.", "miz"},
    {"no.", "number"},          {"Nov.", "November"}, {"Oct.", "October"},    {"oz.", "ounce"},
    {"Rep.", "representative"}, {"sat.", "Saturday"}, {"Sept.", "September"},
};

// "a.m." and "B.C.": single letters each followed by a dot.
bool IsDottedLetters(std::string_view word) {
  // The length must be even and at least 2: "a.m." (4) passes, while "a.m" (3) fails on length
  // alone.
  if (word.size() < 2 || word.size() % 2 != 0) return false;
  for (std::size_t i = 0; i < word.size(); i += 2) {
    if (!std::isalpha(static_cast<unsigned char>(word[i])) || word[i + 1] != '.') return false;
  }
  return true;
}

}  // namespace

std::string SpokenForm(std::string_view word) {
  for (const Spelling& spelling : kSpellings) {
    // The table is checked first, so "i.e." reads "that is" rather than "I E".
    if (spelling.word == word) return std::string(spelling.spoken);
  }
  std::string out;
  if (IsDottedLetters(word)) {
    for (std::size_t i = 0; i < word.size(); i += 2) {
      if (!out.empty()) out += ' ';
      // Each letter is upper-cased and separated by a space: "b.c." becomes "B C".
      out += static_cast<char>(std::toupper(static_cast<unsigned char>(word[i])));
    }
    return out;
  }
  // Anything else: a dot or slash is a pause at most.
  for (char c : word) out += (c == '.' || c == '/') ? ' ' : c;
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string SchemeString(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    // Only '"' and '\\' are escaped; newlines and all other bytes pass through unchanged.
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + '"';
}

std::string CacheStem(std::string_view spoken) {
  std::string out;
  for (char c : spoken) {
    unsigned char u = static_cast<unsigned char>(c);
    // Upper-case letters and '_' are escaped too, which keeps the mapping one-to-one: "A M"
    // becomes "_41_20_4d".
    if ((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-') {
      out += c;
    } else {
      char hex[4];
      // hex holds '_', two digits and the terminating NUL exactly.
      std::snprintf(hex, sizeof hex, "_%02x", u);
      out += hex;
    }
  }
  return out;
}

}  // namespace vocabrix::mkvoice
