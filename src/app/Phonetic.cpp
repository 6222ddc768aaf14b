/*
 * Converts transcriptions between IPA in UTF-8 and the stored single-byte form through
 * kPhoneticSymbols. AliasByte adds extra spellings that are used only in the IPA-to-bytes
 * direction.
 */
#include "app/Phonetic.h"

#include "platform/text/Utf8.h"

namespace vocabrix {
namespace {

// Spellings of the sources that mean one of the table's symbols.
char AliasByte(char32_t c) {
  switch (c) {
    case u'\u0454':  // Cyrillic є
    case u'\u03B5':  // Greek ε
      return 'E';
    case u'\u04D9':  // Cyrillic ә
      return 'X';
    case u'^':
      return 'G';
    case u'\\':
      return 'R';
    default:
      return 0;
  }
}

}  // namespace

std::string PhoneticFromIpa(std::string_view ipa, std::size_t* dropped) {
  std::string out;
  std::size_t lost = 0;
  for (std::size_t pos = 0; pos < ipa.size();) {
    char32_t c = NextCodePoint(ipa, &pos);
    if (c == U'\u00A0') continue;
    char byte = AliasByte(c);
    for (const PhoneticSymbol& symbol : kPhoneticSymbols) {
      // A table entry overrides an alias; ʃ, for example, becomes 'S'.
      if (symbol.ipa == c) byte = symbol.byte;
    }
    // Uppercase ASCII is left out because those bytes are reserved for the table's symbols.
    if (!byte && c >= 0x20 && c < 0x7F && !(c >= u'A' && c <= u'Z')) byte = static_cast<char>(c);
    if (byte) {
      out += byte;
    } else {
      ++lost;
    }
  }
  // The count is added to the caller's value, not reset, so one counter can total several calls.
  if (dropped) *dropped += lost;
  return out;
}

std::string PhoneticToIpa(std::string_view stored) {
  std::string out;
  out.reserve(stored.size() * 2);
  for (char byte : stored) {
    char32_t c = static_cast<unsigned char>(byte);
    for (const PhoneticSymbol& symbol : kPhoneticSymbols) {
      if (symbol.byte == byte) c = symbol.ipa;
    }
    AppendUtf8(out, c);
  }
  return out;
}

}  // namespace vocabrix
