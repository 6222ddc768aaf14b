/*
 * Picks a found word's colour and the status message for a search, and swaps that message in over
 * the page status line.
 */
#include "library/view/SearchAdditions.h"

#include "controls/GridCtrl.h"
#include "controls/TextLabel.h"

namespace vocabrix {

COLORREF FoundWordColour(const FoundWord& word) {
  return word.added() ? kAddedWordColour : CLR_DEFAULT;
}

void ShowSearchStatus(CTextLabel& status, const char* message, std::optional<std::string>& saved) {
  if (message != nullptr) {
    // The old text is saved only once, so a second message in a row still restores the page status
    // rather than the first message.
    if (!saved) saved = status.WindowText();
    status.SetLabelText(message);
  } else if (saved) {
    status.SetLabelText(*saved);
    saved.reset();
  }
}

const char* SearchStatusMessage(std::string_view text, const SearchResult& result) {
  if (result.suggesting()) return kSuggestionStatus;
  if (result.words.empty() && !text.empty()) return kNothingFoundStatus;
  return nullptr;
}

}  // namespace vocabrix
