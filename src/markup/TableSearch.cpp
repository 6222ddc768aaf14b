/*
 * Finds the ends of tables, rows and cells by searching forward for tags. FindTagOrEnd reports
 * "not found" as the text size, so an absent tag compares after any tag that is found.
 * FindTableEnd counts nesting depth. Row and cell searches jump over nested tables using
 * FindTableEnd.
 */
#include "markup/TableSearch.h"

#include "markup/MarkupText.h"

namespace vocabrix {

std::size_t FindTagOrEnd(std::string_view text, std::size_t pos, std::string_view name) {
  // A start of start + 1 may lie past the end, so this check comes first.
  if (pos >= text.size()) return text.size();
  const std::size_t at = FindTag(text, pos, name);
  return at == std::string_view::npos ? text.size() : at;
}

std::size_t TagCursor::NextFrom(std::size_t pos) {
  // Nothing lies between the last search's start and what it found.
  if (!searched_ || pos < searched_from_ || pos > found_) {
    found_ = FindTagOrEnd(text_, pos, name_);
    searched_from_ = pos;
    searched_ = true;
  }
  return found_;
}

std::size_t FindTableEnd(std::string_view text, std::size_t start) {
  int depth = 1;
  std::size_t open = FindTagOrEnd(text, start + 1, "table");
  std::size_t close = FindTagOrEnd(text, start + 1, "/table");
  // An open and a close tag never share a position, so the two meet only when both have run out.
  // For "<table><table></table></table>", depth goes 1, 2, 1, 0, and the answer is 22.
  while (open != close) {
    if (open < close) {
      ++depth;
      open = FindTagOrEnd(text, open + 1, "table");
    } else {
      if (--depth == 0) return close;
      close = FindTagOrEnd(text, close + 1, "/table");
    }
  }
  return text.size();
}

std::size_t FindRowEnd(std::string_view text, std::size_t start) {
  int depth = 1;
  std::size_t open = FindTagOrEnd(text, start + 1, "tr");
  std::size_t close = FindTagOrEnd(text, start + 1, "/tr");
  std::size_t table = FindTagOrEnd(text, start + 1, "table");
  while (close < text.size() || open < text.size()) {
    // A table that comes before both the next "<tr" and "</tr" holds rows that are not this row's.
    if (table < open && table < close) {
      // A nested table is skipped whole, with its rows.
      const std::size_t end = FindTableEnd(text, table);
      if (end >= text.size()) return text.size();
      // Searches resume at the nested table's end, or stay where they are if already past it.
      open = FindTagOrEnd(text, std::max(open, end), "tr");
      close = FindTagOrEnd(text, std::max(close, end), "/tr");
      table = FindTagOrEnd(text, end + 1, "table");
    } else if (open < close) {
      ++depth;
      open = FindTagOrEnd(text, open + 1, "tr");
    } else {
      if (--depth == 0) return close;
      close = FindTagOrEnd(text, close + 1, "/tr");
    }
  }
  return text.size();
}

std::size_t FindCellEnd(std::string_view text, std::size_t start) {
  // Cells do not count depth: the first "</td" that is not inside a nested table ends the cell.
  std::size_t close = FindTagOrEnd(text, start + 1, "/td");
  std::size_t table = FindTagOrEnd(text, start + 1, "table");
  while (table < close) {
    const std::size_t end = FindTableEnd(text, table);
    if (end >= text.size()) return text.size();
    close = FindTagOrEnd(text, std::max(close, end), "/td");
    table = FindTagOrEnd(text, end + 1, "table");
  }
  return close;
}

}  // namespace vocabrix
