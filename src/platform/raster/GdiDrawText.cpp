// DrawText of the raster layer: prefixes, paragraphs, word breaks, alignment and clipping.
#include "platform/raster/GdiText.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/raster/GdiTextLayout.h"

namespace vocabrix {
namespace {

bool IsWide(char32_t c) {
  return c >= 0x2E80;
}

}  // namespace

int DrawText(HDC dc, const char* text, int length, RECT* rect, unsigned format) {
  // Each flag is tested independently, so when DT_CENTER and DT_RIGHT are both set, right
  // alignment wins; likewise DT_BOTTOM wins over DT_VCENTER.
  if (dc == nullptr || rect == nullptr) return 0;
  std::u32string all = DecodeText(text, length);
  // Prefix handling: "&&" becomes one "&", and "&x" becomes "x". A lone "&" at the very end is
  // dropped. On "&&" the index moves to the second "&", which then fails the last test and is not
  // added twice.
  if (!(format & DT_NOPREFIX)) {
    std::u32string stripped;
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (all[i] == U'&') {
        if (i + 1 < all.size() && all[i + 1] == U'&') stripped += U'&';
        if (i + 1 < all.size()) ++i;
        if (i < all.size() && all[i] != U'&') stripped += all[i];
        continue;
      }
      stripped += all[i];
    }
    all = std::move(stripped);
  }
  const Font& font = dc->font->Ready();
  const int line_height = font.ascent + font.descent;
  // Tabs expand to eight average character widths, at least 8 pixels even when the average width
  // is 0. Without DT_EXPANDTABS the value 0 is passed on to layout.
  const int tab_width = (format & DT_EXPANDTABS) ? 8 * std::max(font.average_width, 1) : 0;
  // DT_SINGLELINE overrides DT_WORDBREAK, so single-line text is never wrapped.
  const bool wrap = (format & DT_WORDBREAK) && !(format & DT_SINGLELINE);
  // Extents and positions in 64 bits: the rectangle may reach from one end of the int range to
  // the other, and a line be placed beyond it.
  const std::int64_t box_width = WideRectWidth(*rect);
  auto measure = [&](const std::u32string& s) {
    TextJustify none;
    return LayoutText(font, s, none, tab_width, nullptr);
  };

  // Cut into paragraphs at line ends, then into lines at break opportunities.
  std::vector<std::u32string> paragraphs;
  // In single-line mode, CR and LF are removed without putting a space in their place: "a\nb"
  // draws as "ab".
  if (format & DT_SINGLELINE) {
    std::u32string line;
    for (char32_t c : all) {
      if (c != U'\r' && c != U'\n') line += c;
    }
    paragraphs.push_back(std::move(line));
  } else {
    std::u32string current;
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (all[i] == U'\r' || all[i] == U'\n') {
        // A CR directly followed by LF counts as one break, so "a\r\n\nb" gives the paragraphs
        // "a", "" and "b".
        if (all[i] == U'\r' && i + 1 < all.size() && all[i + 1] == U'\n') ++i;
        paragraphs.push_back(std::move(current));
        current.clear();
      } else {
        current += all[i];
      }
    }
    // A trailing break adds no empty paragraph ("a\n" gives one), but empty text still yields one
    // empty paragraph, so one line is measured.
    if (!current.empty() || paragraphs.empty()) paragraphs.push_back(std::move(current));
  }
  std::vector<std::u32string> lines;
  for (const std::u32string& p : paragraphs) {
    if (!wrap) {
      lines.push_back(p);
      continue;
    }
    std::size_t start = 0;
    while (start < p.size()) {
      // Grow the line one piece at a time; a piece is a word with its trailing spaces, or one
      // Chinese character.
      std::size_t end = start, fitted = start;
      while (end < p.size()) {
        std::size_t next = end;
        if (IsWide(p[next])) {
          ++next;
        } else {
          while (next < p.size() && p[next] != U' ' && !IsWide(p[next])) ++next;
        }
        while (next < p.size() && p[next] == U' ') ++next;
        std::u32string candidate = p.substr(start, next - start);
        while (!candidate.empty() && candidate.back() == U' ') candidate.pop_back();
        // The first piece of a line is kept even if it alone is wider than the box, so every pass
        // advances start. Trailing spaces are not measured: with 10-pixel letters and a box 50
        // wide, "ab cd" stays on one line because "ab cd" measures exactly 50.
        if (fitted > start && measure(candidate) > box_width) break;
        fitted = next;
        end = next;
      }
      std::u32string line = p.substr(start, fitted - start);
      while (!line.empty() && line.back() == U' ') line.pop_back();
      lines.push_back(std::move(line));
      start = fitted;
    }
    // An empty paragraph never enters the loop above, so it is given its one blank line here.
    if (p.empty()) lines.emplace_back();
  }

  std::int64_t widest = 0;
  std::vector<std::int64_t> widths;
  for (const std::u32string& l : lines) {
    widths.push_back(measure(l));
    widest = std::max(widest, widths.back());
  }
  const std::int64_t text_height =
      std::int64_t{line_height} * static_cast<std::int64_t>(lines.size());
  // DT_CALCRECT only moves right and bottom to fit the widest line and all lines, and returns the
  // height without drawing anything.
  if (format & DT_CALCRECT) {
    rect->right = ClampToInt(rect->left + widest);
    rect->bottom = ClampToInt(rect->top + text_height);
    return ClampToInt(text_height);
  }
  std::int64_t y = rect->top;
  if (format & DT_SINGLELINE) {
    // Example: top 0, bottom 30 and line height 12 give y = 9.
    if (format & DT_VCENTER) y = rect->top + (WideRectHeight(*rect) - line_height) / 2;
    if (format & DT_BOTTOM) y = std::int64_t{rect->bottom} - line_height;
  }
  const RECT* clip = (format & DT_NOCLIP) ? nullptr : rect;
  // The DC's justification spacing is cleared so the drawn text matches the widths measured above.
  // It is restored afterwards.
  const int saved_each = dc->justify_each, saved_remainder = dc->justify_remainder;
  dc->justify_each = 0;
  dc->justify_remainder = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::int64_t x = rect->left;
    if (format & DT_CENTER) x = rect->left + (box_width - widths[i]) / 2;
    if (format & DT_RIGHT) x = rect->right - widths[i];
    OutputText(dc, x, y + line_height * static_cast<std::int64_t>(i), lines[i], tab_width, clip);
  }
  dc->justify_each = saved_each;
  dc->justify_remainder = saved_remainder;
  // The returned height includes the vertical-alignment offset: 9 + 12 = 21 in the centring
  // example.
  return ClampToInt(y - rect->top + text_height);
}

}  // namespace vocabrix
