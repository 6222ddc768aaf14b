// JSON strings: one escaper for every JSON the program writes (the Anki collection's
// configuration, the command-line tool's documents), each with the escapes it has always
// written, so that their bytes never change.
//
// Both forms escape what JSON requires: '"' and '\' with a backslash, the C0 controls (below
// U+0020) as \u00xx (lower-case hex). kRequired writes every other byte as it is (an Anki
// package keeps its texts' bytes). kVisible is for documents a terminal may show: a line break,
// carriage return and tab as \n, \r and \t, DEL and the C1 controls as \u007f to \u009f, and each
// byte that is no part of a well-formed UTF-8 sequence (a file path's) as the lone surrogate
// \udcXX, XX the byte ("surrogateescape": Python's os.fsencode(json.loads(...)) gives the bytes
// back), so that the document is UTF-8 whatever the text holds. Pure functions, any thread.
#pragma once

#include <string>
#include <string_view>

namespace vocabrix {

enum class JsonEscapes { kRequired, kVisible };

// Appends `text` as a quoted JSON string.
void AppendJsonString(std::string& out, std::string_view text, JsonEscapes escapes);

}  // namespace vocabrix
