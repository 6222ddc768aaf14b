#include "library/view/SearchAdditions.h"

#include "app/WordText.h"
#include "controls/GridCtrl.h"
#include "controls/TextLabel.h"
#include "library/view/WordLibDlg.h"
#include "platform/text/Gbk.h"

namespace vocabrix {

std::vector<std::string> MarkAddedRows(CGridCtrl& grid, const std::vector<FoundWord>& words) {
  std::vector<std::string> leads;
  int row = 1;
  for (const FoundWord& word : words) {
    if (word.added()) grid.SetItemFgColour(row, kWordColumn, kAddedWordColour);
    std::string lead = RelationText(word);
    if (!lead.empty()) {
      grid.SetItemText(row, kExplanationColumn,
                       lead + "  " + ExplanationOnOneLine(FieldText(word.row.d_comment)));
    }
    leads.push_back(std::move(lead));
    ++row;
  }
  return leads;
}

void ShowSearchStatus(CTextLabel& status, const char* message, std::optional<std::string>& saved) {
  if (message != nullptr) {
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
