#include "app/WordText.h"

#include "platform/text/Gbk.h"
#include "platform/text/Replace.h"

namespace vocabrix {
namespace {

struct PosMark {
  std::string_view stored;       // the marker and the line break after it
  std::string_view padded;       // always five bytes
  std::string_view highlighted;  // the padded form in red italics
};

// Longer markers come before the shorter ones they end with ("pron." before "n.",
// "adv." before "v."), so a replacement never eats the tail of a longer marker.
constexpr PosMark kPosMarks[] = {
    {"pron.\n", "pron.", "<font color=red><i>pron.</i></font>"},
    {"art.\n", "art. ", "<font color=red><i>art. </i></font>"},
    {"adj.\n", "adj. ", "<font color=red><i>adj. </i></font>"},
    {"vi.\n", "vi.  ", "<font color=red><i>vi.  </i></font>"},
    {"vt.\n", "vt.  ", "<font color=red><i>vt.  </i></font>"},
    {"abbr.\n", "abbr.", "<font color=red><i>abbr.</i></font>"},
    {"adv.\n", "adv. ", "<font color=red><i>adv. </i></font>"},
    {"aux.\n", "aux. ", "<font color=red><i>aux. </i></font>"},
    {"prep.\n", "prep.", "<font color=red><i>prep.</i></font>"},
    {"int.\n", "int. ", "<font color=red><i>int. </i></font>"},
    {"n.\n", "n.   ", "<font color=red><i>n.   </i></font>"},
    {"v.\n", "v.   ", "<font color=red><i>v.   </i></font>"},
};

}  // namespace

void NormalizePosMarks(std::string& text) {
  for (const PosMark& mark : kPosMarks) ReplaceAll(text, mark.stored, mark.padded);
}

void HighlightPosMarks(std::string& text) {
  for (const PosMark& mark : kPosMarks) ReplaceAll(text, mark.padded, mark.highlighted);
}

std::string WrapExplanation(std::string_view text) {
  if (text.size() < kWrapLineBytes) return std::string(text);
  std::string out;
  out.reserve(text.size() + text.size() / kWrapLineBytes + 1);
  const std::size_t end = text.size();
  std::size_t s = 0;
  std::size_t p = 0;
  while (p < end) {
    if (text[p] == '\n') {
      // The stored break becomes the first byte of the next segment.
      out.append(text.substr(s, p - s));
      s = p;
      ++p;
      continue;
    }
    p += CharLengthAt(text, p);
    bool at_break = p < end && text[p] == '\n';
    if (!at_break && p - s >= kWrapLineBytes) {
      out.append(text.substr(s, p - s));
      out += '\n';
      s = p;
    }
  }
  out.append(text.substr(s));
  return out;
}

std::string ExplanationLines(std::string_view comment) {
  std::string text(comment);
  ReplaceAll(text, "\\n", "\n");
  NormalizePosMarks(text);
  return text;
}

std::string PrepareExplanation(std::string_view comment) {
  std::string text = WrapExplanation(ExplanationLines(comment));
  HighlightPosMarks(text);
  return text;
}

std::string ExplanationOnOneLine(std::string_view comment) {
  std::string text(comment);
  ReplaceAll(text, "\\n", " ");
  return text;
}

}  // namespace vocabrix
