// phonetic-table: prints the phonetic byte table, one "BYTE CODEPOINT" line per symbol (the code
// point in hexadecimal), for the font tool.
#include <cstdio>

#include "app/Phonetic.h"

int main() {
  for (const vocabrix::PhoneticSymbol& symbol : vocabrix::kPhoneticSymbols) {
    std::printf("%c %04X\n", symbol.byte, static_cast<unsigned>(symbol.ipa));
  }
  return 0;
}
