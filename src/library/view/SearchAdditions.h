// How the word library view shows what its search adds beside the search's own rows: the words
// an inflected form belongs to, and spelling suggestions (see library/WordSearch.h).
//
// An added word's row is filled like every search result, its word in the added words' colour,
// and for a form its explanation cell led by the relation ("went: go 的过去式"), which the details
// panel also leads with when the row is chosen. While suggestions are shown, a text finds
// nothing at all, or a search waits for the explanation index, the status line says so; the
// page status comes back with the next search that finds words, or the next page.
// User-interface thread only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "library/WordSearch.h"
#include "platform/raster/GdiTypes.h"

namespace vocabrix {

class CTextLabel;

// The colour of an added word in the grid's word column.
inline constexpr COLORREF kAddedWordColour = RGB(192, 96, 32);
// What the status line says while a search waits for the explanation index (GBK).
inline constexpr char kSearchingStatus[] = "正在查找…";

// The colour of a search result's word: the added words' colour, or the grid's default.
COLORREF FoundWordColour(const FoundWord& word);

// The status line while a search's result is shown: `message` (GBK) when not null, else the text
// it had before (kept in `saved` meanwhile).
void ShowSearchStatus(CTextLabel& status, const char* message, std::optional<std::string>& saved);
// The message for a search's result: the suggestion text above suggestions, kNothingFoundStatus
// when a text (not the empty one) found nothing, else null (the page status).
const char* SearchStatusMessage(std::string_view text, const SearchResult& result);

}  // namespace vocabrix
