/*
 * Builds the markup for the view's two markup controls: the category menu, a table of category
 * links, and the details panel of one word. Each link's msg attribute carries the text OnLink
 * receives: a category id, or the word id behind the speaker icon.
 */
#include "library/view/WordLibMarkup.h"

#include "app/Phonetic.h"
#include "app/WordText.h"
#include "library/WordQueries.h"
#include "resources/ResourceIds.h"

namespace vocabrix {

std::string CategoryMenuMarkup(int current) {
  std::string markup =
      "<center><table align=center>"
      "<tr><td></td></tr>"
      "<tr><td><font color=red><b>   词汇分类   </b></font></td></tr>"
      "<tr><td height=26><hr></td></tr>";
  for (const CategoryEntry& entry : Categories) {
    // The current category is drawn bold and magenta and the others plain; both kinds link by id.
    markup += entry.id == current
                  ? FormatSql(
                        "<tr><td height=26><b><a msg=%d><font size=14 color=magenta>%s"
                        "</font></a></b></td></tr>",
                        entry.id, entry.name)
                  : FormatSql("<tr><td height=26><font size=14><a msg=%d>%s</a></font></td></tr>",
                              entry.id, entry.name);
  }
  markup += "</table></center>";
  return markup;
}

std::string DetailsMarkup(const DictConnection& db, int word_id, const std::string& lead) {
  std::string markup = "<table align='left' valign='top'>";
  WordDetails word;
  // A negative id shows the placeholder, and a word FetchDetails cannot read leaves an empty
  // table.
  if (word_id < 0) {
    markup += FormatSql("<tr><td>%s</td></tr>", kDetailsPlaceholder);
  } else if (FetchDetails(db, word_id, word)) {
    if (!lead.empty()) {
      markup += FormatSql("<tr><td><font color=blue size=13>%s</font></td></tr>", lead.c_str());
    }
    markup += FormatSql("<tr><td height=20><b><font size=14>%s</font></b></td></tr>", word.d_word);
    std::string line;
    // An empty phonetic drops the brackets; if there is no voice either, the whole line is left
    // out.
    if (word.d_symbol[0] != '\0') {
      line = FormatSql(
          "<font size=12>[</font><font color=blue face='%s'>%s</font>"
          "<font size=12>]</font>",
          kPhoneticFontFace, word.d_symbol);
    }
    // Only a voice flag of exactly 1 adds the speaker link.
    if (word.d_voice == 1) {
      line +=
          FormatSql(" <a msg='%d'><icon idres=%d width=16 height=16></a>", word_id, IDI_SPEAKER);
    }
    if (!line.empty()) markup += "<tr><td>" + line + "</td></tr>";
    markup += "<tr><td><font face='宋体' size=13>" + PrepareExplanation(word.d_comment) +
              "</font></td></tr>";
  }
  markup += "</table>";
  return markup;
}

}  // namespace vocabrix
