// Replacing a piece of a byte string wherever it occurs. The search is byte by byte, as the
// callers' texts (markers, escapes, entities made of ASCII) need; it knows nothing of GBK.
#pragma once

#include <string>
#include <string_view>

namespace vocabrix {

// Replaces every occurrence of `from` (not empty) by `to`, left to right and without overlap;
// a replacement is never searched again.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to);

}  // namespace vocabrix
