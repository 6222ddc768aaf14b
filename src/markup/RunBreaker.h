// Cutting a text run that does not fit the room left on a line.
//
// The run is a GBK byte string. A cut falls after a break byte (" -.,!:;)}]?") when the text
// before that byte fits the room; otherwise, on an empty line, between two characters (never
// inside a double-byte character) as far as the room allows, at least one character; otherwise
// nowhere, so that the caller ends the line and tries again on the next. A cut after a break
// byte keeps the byte (a hyphen ends the line) but drops white space on both sides of the cut
// (a space at the cut is not drawn).
//
// Widths come from RunWidths, which measures each character once, so a long run costs one
// measurement per character however many lines it fills. Pure apart from the measuring
// function the caller supplies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace vocabrix {

// " -.,!:;)}]?": the bytes after which a run may be cut.
bool IsBreakByte(char c);
// Space, tab, line feed, vertical tab, form feed, carriage return (a GBK double-byte character
// never contains one).
bool IsWhiteSpaceByte(char c);

class RunWidths {
 public:
  // `advance` gives the width in pixels of one character (one or two bytes).
  RunWidths(std::string_view run, const std::function<int(std::string_view)>& advance);

  std::string_view run() const { return run_; }
  // Width of the bytes from `from` to `to`, both at character boundaries.
  std::int64_t Width(std::size_t from, std::size_t to) const { return prefix_[to] - prefix_[from]; }

 private:
  std::string_view run_;
  std::vector<std::int64_t> prefix_;  // width of run[0, i) at every character boundary i
};

// The piece is run[from, piece_end) and the rest starts at rest_start (piece_end <= rest_start).
// An empty piece with rest_start == from means that nothing fits and the line is not empty.
struct RunCut {
  std::size_t piece_end;
  std::size_t rest_start;
};
RunCut BreakRun(const RunWidths& widths, std::size_t from, std::int64_t room, bool line_empty);

}  // namespace vocabrix
