#include "library/view/SearchAdditions.h"

#include "app/WordText.h"
#include "controls/GridCtrl.h"
#include "controls/TextLabel.h"
#include "library/view/WordLibDlg.h"
#include "platform/text/Gbk.h"

namespace vocabrix {

std::vector<std::string> MarkAddedRows(CGridCtrl& grid, int first_row,
                                       const std::vector<AddedWord>& added) {
  std::vector<std::string> leads;
  int row = first_row;
  for (const AddedWord& word : added) {
    grid.SetItemFgColour(row, kWordColumn, kAddedWordColour);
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

void ShowSuggestionStatus(CTextLabel& status, bool suggesting, std::optional<std::string>& saved) {
  if (suggesting) {
    if (!saved) saved = status.WindowText();
    status.SetLabelText(kSuggestionStatus);
  } else if (saved) {
    status.SetLabelText(*saved);
    saved.reset();
  }
}

}  // namespace vocabrix
