// The program's string table: texts by numeric id, as the markup's "string" tag and the windows
// load them.
//
// Texts are GBK byte strings (the literals are compiled as GBK). The table is constant: lookups
// are thread-safe and the views returned live for the whole program.
#pragma once

#include <string_view>

namespace vocabrix {

inline constexpr int IDS_CATEGORY_TITLE = 200;  // the category menu's heading
inline constexpr int IDS_DETAILS_HINT = 201;    // the details panel before a word is chosen
inline constexpr int IDS_APP_TITLE = 57344;     // the program's name

// The text of `id`; empty when the table has none.
std::string_view LoadResourceString(int id);

}  // namespace vocabrix
