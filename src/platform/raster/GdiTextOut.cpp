// Text output of the raster layer: layout, glyph drawing, TextOut and text extents.
#include "platform/raster/GdiText.h"

#include <cstring>

#include <QImage>
#include <QPainter>

#include "platform/raster/GbkQt.h"
#include "platform/raster/GdiTextLayout.h"
#include "platform/raster/QtColor.h"

namespace vocabrix {
namespace {

// Draws the glyphs of `text` with the cell's top-left corner at (x, y) in the DC's text colour,
// only inside `clip` (when given). Glyphs are rasterised by Qt on a copy of the area; the pixels
// they change are written back with alpha 0, as GDI writes them. Positions are logical; on a
// scaled bitmap the glyphs are drawn at the scaled size, each placed at its scaled position.
void DrawGlyphs(HDC dc, std::int64_t x, std::int64_t y, const std::u32string& text,
                const std::vector<std::int64_t>& lefts, std::int64_t width, const RECT* clip) {
  Bitmap& bitmap = *dc->bitmap;
  const Font& font = *dc->font;
  const int scale = bitmap.scale;
  const int height = font.ascent + font.descent;
  const int pad = height / 2 + 2;
  RECT area{ClampToInt(x - pad), ClampToInt(y - pad), ClampToInt(x + width + pad),
            ClampToInt(y + height + pad)};
  if (clip != nullptr) IntersectRect(&area, area, *clip);
  if (!IntersectRect(&area, ToDevice(bitmap, area), RECT{0, 0, bitmap.width, bitmap.height})) {
    return;
  }

  const int columns = RectWidth(area);
  const int rows = RectHeight(area);
  QImage canvas(columns, rows, QImage::Format_RGB32);
  for (int row = 0; row < rows; ++row) {
    auto* line = reinterpret_cast<std::uint32_t*>(canvas.scanLine(row));
    if (bitmap.bits_per_pixel == 32) {
      const std::uint32_t* in = bitmap.Row32(area.top + row) + area.left;
      for (int col = 0; col < columns; ++col) line[col] = 0xFF000000u | in[col];
    } else {
      for (int col = 0; col < columns; ++col) {
        line[col] = 0xFF000000u | bitmap.ColorAt(area.left + col, area.top + row);
      }
    }
  }
  const QImage before = canvas.copy();
  {
    FontFace& face = font.Face(scale);
    QPainter painter(&canvas);
    painter.setFont(face.qfont);
    const COLORREF c = dc->text_colour;
    painter.setPen(ToQColor(c));
    const std::int64_t baseline = (y + font.ascent) * scale - area.top;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == U'\t' || text[i] == U'\r' || text[i] == U'\n') continue;
      // A prepared text per character: laid out once, drawn from its top-left corner.
      painter.drawStaticText(QPointF(static_cast<double>((x + lefts[i]) * scale - area.left),
                                     static_cast<double>(baseline) - face.qt_ascent),
                             face.Glyph(text[i]));
    }
  }
  for (int row = 0; row < rows; ++row) {
    const auto* now = reinterpret_cast<const std::uint32_t*>(canvas.constScanLine(row));
    const auto* was = reinterpret_cast<const std::uint32_t*>(before.constScanLine(row));
    if (std::memcmp(now, was, sizeof(std::uint32_t) * static_cast<std::size_t>(columns)) == 0) {
      continue;
    }
    if (bitmap.bits_per_pixel == 32) {
      std::uint32_t* out = bitmap.Row32(area.top + row) + area.left;
      for (int col = 0; col < columns; ++col) {
        if (now[col] != was[col]) out[col] = now[col] & 0xFFFFFFu;
      }
    } else {
      for (int col = 0; col < columns; ++col) {
        if (now[col] != was[col]) {
          bitmap.SetRaw(area.left + col, area.top + row, bitmap.RawFor(now[col] & 0xFFFFFF));
        }
      }
    }
  }
}

}  // namespace

std::int64_t LayoutText(const Font& font, const std::u32string& text, TextJustify& justify,
                        int tab_width, std::vector<std::int64_t>* lefts) {
  std::int64_t pen = 0;
  for (char32_t c : text) {
    if (lefts != nullptr) lefts->push_back(pen);
    if (c == U'\t' && tab_width > 0) {
      pen = (pen / tab_width + 1) * tab_width;
      continue;
    }
    pen += font.Advance(c);
    if (c == U' ') pen += justify.Next();
  }
  return pen;
}

std::u32string DecodeText(const char* text, int length) {
  if (text == nullptr) return {};
  const std::size_t n = length < 0 ? std::strlen(text) : static_cast<std::size_t>(length);
  return GbkToQString(std::string_view(text, n)).toStdU32String();
}

// One text output at (x, y): the background cell in OPAQUE mode, then the glyphs. Consumes the
// justification remainder as TextOut does.
void OutputText(HDC dc, std::int64_t x, std::int64_t y, const std::u32string& text, int tab_width,
                const RECT* clip) {
  const Font& font = dc->font->Ready();
  TextJustify justify{dc->justify_each, dc->justify_remainder};
  std::vector<std::int64_t> lefts;
  const std::int64_t width = LayoutText(font, text, justify, tab_width, &lefts);
  dc->justify_remainder = justify.remainder;
  if (dc->screen) return;
  if (dc->bk_mode == OPAQUE) {
    RECT cell{ClampToInt(x), ClampToInt(y), ClampToInt(x + width),
              ClampToInt(y + font.ascent + font.descent)};
    if (clip != nullptr) IntersectRect(&cell, cell, *clip);
    FillPixels(*dc->bitmap, cell, dc->bk_colour);
  }
  DrawGlyphs(dc, x, y, text, lefts, width, clip);
}

bool GetTextExtentPoint32(HDC dc, const char* text, int length, SIZE* size) {
  if (dc == nullptr || size == nullptr) return false;
  TextJustify justify{dc->justify_each, dc->justify_remainder};
  const Font& font = dc->font->Ready();
  size->cx = ClampToInt(LayoutText(font, DecodeText(text, length), justify, 0, nullptr));
  size->cy = font.ascent + font.descent;
  return true;
}

bool TextOut(HDC dc, int x, int y, const char* text, int length) {
  if (dc == nullptr || (text == nullptr && length != 0)) return false;
  OutputText(dc, x, y, DecodeText(text, length), 0, nullptr);
  return true;
}

bool SetTextJustification(HDC dc, int extra, int break_count) {
  if (dc == nullptr) return false;
  if (break_count <= 0) {
    dc->justify_each = 0;
    dc->justify_remainder = 0;
  } else {
    dc->justify_each = extra / break_count;
    dc->justify_remainder = extra % break_count;
  }
  return true;
}

}  // namespace vocabrix
