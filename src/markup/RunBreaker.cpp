#include "markup/RunBreaker.h"

#include <cstring>

#include "platform/text/Gbk.h"

namespace vocabrix {

bool IsBreakByte(char c) {
  return c != '\0' && std::strchr(" -.,!:;)}]?", c) != nullptr;
}

bool IsWhiteSpaceByte(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

RunWidths::RunWidths(std::string_view run, const std::function<int(std::string_view)>& advance)
    : run_(run), prefix_(run.size() + 1, 0) {
  for (std::size_t i = 0; i < run.size();) {
    const std::size_t length = CharLengthAt(run, i);
    const std::int64_t width = prefix_[i] + advance(run.substr(i, length));
    for (std::size_t k = 1; k <= length; ++k) prefix_[i + k] = width;
    i += length;
  }
}

RunCut BreakRun(const RunWidths& widths, std::size_t from, std::int64_t room, bool line_empty) {
  const std::string_view run = widths.run();
  // Walk the characters while the text before them fits: every later cut is wider still.
  std::size_t last_break = 0;   // a break byte whose preceding text fits; 0 for none
  std::size_t last_fit = from;  // the longest prefix that fits
  for (std::size_t i = from; i < run.size(); i += CharLengthAt(run, i)) {
    if (widths.Width(from, i) > room) break;
    last_fit = i;
    if (i > from && CharLengthAt(run, i) == 1 && IsBreakByte(run[i])) last_break = i;
  }
  if (widths.Width(from, run.size()) <= room) return {run.size(), run.size()};
  if (last_break != 0) {
    std::size_t piece_end = last_break + 1;
    while (piece_end > from && IsWhiteSpaceByte(run[piece_end - 1])) --piece_end;
    std::size_t rest = last_break + 1;
    while (rest < run.size() && IsWhiteSpaceByte(run[rest])) ++rest;
    return {piece_end, rest};
  }
  if (!line_empty) return {from, from};
  // At least one character, cut between characters.
  const std::size_t end = last_fit > from ? last_fit : from + CharLengthAt(run, from);
  return {end, end};
}

}  // namespace vocabrix
