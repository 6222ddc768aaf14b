// Preparing a Chinese explanation (d_comment) for the word details panel.
//
// A stored explanation puts every part-of-speech marker ("n.", "adj.", ...) on a line of its
// own. NormalizePosMarks pulls each marker onto the line after it, padded to five bytes;
// WrapExplanation breaks lines longer than 63 bytes without splitting a double-byte character;
// HighlightPosMarks wraps the padded markers in red italic markup. All work on GBK byte strings
// and never fail. PrepareExplanation runs the whole details-panel preparation in its order.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vocabrix {

// Bytes a wrapped line reaches before a break is inserted.
inline constexpr std::size_t kWrapLineBytes = 63;

// Replaces every stored marker ("n.\n") by its padded form ("n.   "), longest markers first.
void NormalizePosMarks(std::string& text);
// Replaces every padded marker by its red italic markup.
void HighlightPosMarks(std::string& text);
// The text with a "\n" inserted once a line has reached 63 bytes (texts of 62 bytes or fewer
// come back unchanged). A line after a stored break counts the break as its first byte.
std::string WrapExplanation(std::string_view text);

// A stored explanation as plain lines: backslash-n pairs become line breaks, then
// NormalizePosMarks (the first two steps of PrepareExplanation).
std::string ExplanationLines(std::string_view comment);

// The details-panel form of a stored explanation: backslash-n pairs become line breaks, then
// NormalizePosMarks, WrapExplanation and HighlightPosMarks, in that order.
std::string PrepareExplanation(std::string_view comment);

// A stored explanation for one-line lists: every backslash-n pair becomes one blank.
std::string ExplanationOnOneLine(std::string_view comment);

}  // namespace vocabrix
