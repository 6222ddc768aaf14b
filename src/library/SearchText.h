// The search box's text as the search's additions read it: "ABANDON", " abandon" and
// "ａｂａｎｄｏｎ" (full-width letters, as a Chinese input method types them) are all "abandon".
//
// Texts are GBK and are read character by character with the lead-byte rule, so a double-byte
// character is never split and its second byte (which may be the code of an ASCII letter) is
// never changed. Pure functions; any thread.
#pragma once

#include <string>
#include <string_view>

namespace vocabrix {

// `text` with its full-width ASCII characters (GBK A3A1 to A3FD but for ￥ A3A4, with ＄ A1E7 and
// ～ A1AB) and the ideographic space (A1A1) as their ASCII characters, and then without spaces,
// tabs and line breaks at either end. Case is kept.
std::string NormalizeSearchText(std::string_view text);
// The normalized text with its ASCII capitals in lower case.
std::string FoldSearchText(std::string_view text);

}  // namespace vocabrix
