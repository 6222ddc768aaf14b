// Text layout shared by the raster layer's text sources (TextOut, GetTextExtentPoint32,
// DrawText): justification, advances, GBK decoding and one text output. Only the layer's own
// sources include this.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/raster/GdiObjects.h"

namespace vocabrix {

// How the extra pixels of SetTextJustification fall on the break characters of one text.
struct TextJustify {
  int each = 0;
  int remainder = 0;  // this many breaks get one pixel more (or less, when negative)
  int Next() {
    int extra = each;
    if (remainder > 0) {
      ++extra;
      --remainder;
    } else if (remainder < 0) {
      --extra;
      ++remainder;
    }
    return extra;
  }
};

// Left edges of every character of `text` from x, and the total advance. In 64 bits: a wide
// justification can carry a text beyond the int range.
std::int64_t LayoutText(const Font& font, const std::u32string& text, TextJustify& justify,
                        int tab_width, std::vector<std::int64_t>* lefts);

// The text as UTF-32 (a length of -1: NUL-terminated); empty for nullptr.
std::u32string DecodeText(const char* text, int length);

// One text output at (x, y): the background cell in OPAQUE mode, then the glyphs. Consumes the
// justification remainder as TextOut does. Positions in 64 bits (DrawText places lines from the
// edges of any rectangle); only what lies on the bitmap is drawn.
void OutputText(HDC dc, std::int64_t x, std::int64_t y, const std::u32string& text, int tab_width,
                const RECT* clip);

}  // namespace vocabrix
