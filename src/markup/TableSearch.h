// Finding where tables, rows and cells end in markup text.
//
// Tables are found by searching the text for "<table", "<tr" and "<td" (prefix matches, escaped
// "<<" skipped: FindTag of MarkupText.h) and end at "</table", "</tr" and "</td". Every search
// moves forward only, so each function reads its text once, however deeply tables nest. Pure
// functions on byte positions; npos is never returned: what has no end runs to the end of the
// text.
#pragma once

#include <cstddef>
#include <string_view>

namespace vocabrix {

// `start` is the position of a "<table": the position of its matching "</table".
std::size_t FindTableEnd(std::string_view text, std::size_t start);
// `start` is the position of a "<tr": the position of the "</tr" that closes it, nested tables
// skipped whole.
std::size_t FindRowEnd(std::string_view text, std::size_t start);
// `start` is the position of a "<td": the position of the first "</td" outside nested tables.
std::size_t FindCellEnd(std::string_view text, std::size_t start);

// FindTag with the end of the text for "not found".
std::size_t FindTagOrEnd(std::string_view text, std::size_t pos, std::string_view name);

// The next tag of one name at or after a position that only moves forward: a search is repeated
// only once the position has passed the tag found last, so a loop over a text reads it once.
class TagCursor {
 public:
  TagCursor(std::string_view text, std::string_view name) : text_(text), name_(name) {}
  // The position of the next tag at or after `pos`, or the end of the text.
  std::size_t NextFrom(std::size_t pos);

 private:
  std::string_view text_;
  std::string_view name_;
  std::size_t searched_from_ = 0;
  std::size_t found_ = 0;
  bool searched_ = false;
};

}  // namespace vocabrix
