// LIKE for GBK text, installed on the dictionary connection.
//
// The dictionary stores GBK bytes, while SQLite's own LIKE steps through its operands as
// UTF-8. A GBK character is not a UTF-8 sequence, so the built-in operator misaligns: "字母"
// does not find "字母表", and "能力" can match a text that does not hold it. This LIKE steps
// by GBK characters (a lead byte 0x81 to 0xFE and the byte after it), with SQLite's rules
// otherwise: "%" matches any run of characters, "_" one character, ASCII letters match
// regardless of case, and NULL in gives NULL out. The SQL texts stay as they are.
#pragma once

#include <string_view>

struct sqlite3;

namespace vocabrix {

// Replaces the connection's two-argument like(); false when SQLite refuses.
bool InstallGbkLike(sqlite3* handle);

// `text` LIKE `pattern`, as the installed function answers.
bool GbkLikeMatch(std::string_view pattern, std::string_view text);

}  // namespace vocabrix
