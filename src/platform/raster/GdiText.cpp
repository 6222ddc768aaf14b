// Fonts, text measuring and text drawing of the raster layer.
#include "platform/raster/GdiText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include <QImage>
#include <QPainter>

#include "platform/raster/GbkQt.h"
#include "platform/raster/GdiObjects.h"
#include "platform/text/Gbk.h"

namespace vocabrix {
namespace {

struct Substitute {
  const char* face;  // GBK, compared case-insensitively
  const char16_t* family;
};

// Windows faces the program names, and the installed families that draw them.
constexpr std::array<Substitute, 14> kSubstitutes = {{
    {"宋体", u"AR PL UMing CN"},
    {"新宋体", u"AR PL UMing CN"},
    {"SimSun", u"AR PL UMing CN"},
    {"NSimSun", u"AR PL UMing CN"},
    {"Verdana", u"DejaVu Sans"},
    {"Arial", u"DejaVu Sans"},
    {"Tahoma", u"DejaVu Sans"},
    {"MS Sans Serif", u"DejaVu Sans"},
    {"MS Shell Dlg", u"DejaVu Sans"},
    {"System", u"DejaVu Sans"},
    {"Courier", u"DejaVu Sans Mono"},
    {"Courier New", u"DejaVu Sans Mono"},
    {"Fixedsys", u"DejaVu Sans Mono"},
    {"Times New Roman", u"DejaVu Serif"},
}};

bool SameFace(std::string_view a, const char* b) {
  const std::size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    // Only ASCII bytes compare case-insensitively; bytes of 0x80 and above (GBK) must match
    // exactly.
    if (x < 0x80 && y < 0x80 ? std::tolower(x) != std::tolower(y) : x != y) return false;
  }
  return true;
}

// How the extra pixels of SetTextJustification fall on the break characters of one text.
struct Justify {
  int each = 0;
  int remainder = 0;  // this many breaks get one pixel more (or less, when negative)
  // Hands out the extra pixels for one break. With each 2 and remainder 1, the first break gets 3
  // and later ones 2; with each -2 and remainder -1, the first gets -3.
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

// Left edges of every character of `text` from x, and the total advance.
int Layout(const Font& font, const std::u32string& text, Justify& justify, int tab_width,
           std::vector<int>* lefts) {
  // Each left edge is recorded before its character's advance, so lefts[i] is where character i
  // starts.
  int pen = 0;
  for (char32_t c : text) {
    if (lefts != nullptr) lefts->push_back(pen);
    if (c == U'\t' && tab_width > 0) {
      // Tabs jump to the next multiple of tab_width, even from an exact stop: with tab_width 64,
      // pen 70 and pen 64 both go to 128.
      pen = (pen / tab_width + 1) * tab_width;
      continue;
    }
    pen += font.Advance(c);
    // Justification pixels are added only after spaces, which count as the breaks.
    if (c == U' ') pen += justify.Next();
  }
  return pen;
}

std::u32string Decode(const char* text, int length) {
  if (text == nullptr) return {};
  // A negative length means the text is NUL-terminated.
  const std::size_t n = length < 0 ? std::strlen(text) : static_cast<std::size_t>(length);
  return GbkToQString(std::string_view(text, n)).toStdU32String();
}

// Draws the glyphs of `text` with the cell's top-left corner at (x, y) in the DC's text colour,
// only inside `clip` (when given). Glyphs are rasterised by Qt on a copy of the area; the pixels
// they change are written back with alpha 0, as GDI writes them.
void DrawGlyphs(HDC dc, int x, int y, const std::u32string& text, const std::vector<int>& lefts,
                int width, const RECT* clip) {
  Bitmap& bitmap = *dc->bitmap;
  const Font& font = *dc->font;
  const int height = font.ascent + font.descent;
  // The area extends half a line and 2 pixels past the cell on every side, so that glyph parts
  // drawn outside the cell are copied back too.
  const int pad = height / 2 + 2;
  RECT area{x - pad, y - pad, x + width + pad, y + height + pad};
  if (clip != nullptr) IntersectRect(&area, area, *clip);
  // The area is cut to the bitmap; if nothing is left, nothing is drawn.
  if (!IntersectRect(&area, area, RECT{0, 0, bitmap.width, bitmap.height})) return;

  QImage canvas(RectWidth(area), RectHeight(area), QImage::Format_RGB32);
  for (int row = 0; row < canvas.height(); ++row) {
    auto* line = reinterpret_cast<std::uint32_t*>(canvas.scanLine(row));
    if (bitmap.bits_per_pixel == 32) {
      const std::uint32_t* in = bitmap.Row32(area.top + row) + area.left;
      for (int col = 0; col < canvas.width(); ++col) line[col] = 0xFF000000u | in[col];
    } else {
      for (int col = 0; col < canvas.width(); ++col) {
        line[col] = 0xFF000000u | bitmap.ColorAt(area.left + col, area.top + row);
      }
    }
  }
  // The untouched copy is what the drawn canvas is compared against below, so only pixels Qt
  // actually changed are written back.
  const QImage before = canvas.copy();
  {
    QPainter painter(&canvas);
    painter.setFont(font.qfont);
    const COLORREF c = dc->text_colour;
    painter.setPen(QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
    // The prepared glyphs are placed by their top edge, so Qt's own ascent is taken off the
    // baseline from the layer's metrics.
    const int baseline = y + font.ascent - area.top;
    for (std::size_t i = 0; i < text.size(); ++i) {
      // Tabs and line ends only move the pen and leave no glyph.
      if (text[i] == U'\t' || text[i] == U'\r' || text[i] == U'\n') continue;
      // A prepared text per character: laid out once, drawn from its top-left corner.
      painter.drawStaticText(QPointF(x + lefts[i] - area.left, baseline - font.qt_ascent),
                             font.Glyph(text[i]));
    }
  }
  for (int row = 0; row < canvas.height(); ++row) {
    const auto* now = reinterpret_cast<const std::uint32_t*>(canvas.constScanLine(row));
    const auto* was = reinterpret_cast<const std::uint32_t*>(before.constScanLine(row));
    for (int col = 0; col < canvas.width(); ++col) {
      if (now[col] != was[col]) {
        // RawFor maps the colour to the bitmap's depth, the nearest palette entry for 1 and 8
        // bits; the alpha byte is dropped.
        bitmap.SetRaw(area.left + col, area.top + row, bitmap.RawFor(now[col] & 0xFFFFFF));
      }
    }
  }
}

// One text output at (x, y): the background cell in OPAQUE mode, then the glyphs. Consumes the
// justification remainder as TextOut does.
void Output(HDC dc, int x, int y, const std::u32string& text, int tab_width, const RECT* clip) {
  const Font& font = dc->font->Ready();
  Justify justify{dc->justify_each, dc->justify_remainder};
  std::vector<int> lefts;
  const int width = Layout(font, text, justify, tab_width, &lefts);
  // The justification left over is written back, so the next TextOut continues handing out the
  // remainder where this one stopped.
  dc->justify_remainder = justify.remainder;
  // A screen DC measures the text and keeps the justification state, but draws nothing.
  if (dc->screen) return;
  if (dc->bk_mode == OPAQUE) {
    RECT cell{x, y, x + width, y + font.ascent + font.descent};
    if (clip != nullptr) IntersectRect(&cell, cell, *clip);
    // The background cell is only as wide as the laid-out text and as tall as one line, cut to the
    // clip when one is given.
    FillPixels(*dc->bitmap, cell, dc->bk_colour);
  }
  DrawGlyphs(dc, x, y, text, lefts, width, clip);
}

// Each character from U+2E80 upwards is treated as one piece when DrawText wraps lines.
bool IsWide(char32_t c) {
  return c >= 0x2E80;
}

}  // namespace

QString SubstituteFace(std::string_view gbk_face) {
  for (const Substitute& s : kSubstitutes) {
    // A face in the table maps to its installed family; any other face is decoded from GBK and
    // used as it is.
    if (SameFace(gbk_face, s.face)) return QString::fromUtf16(s.family);
  }
  return GbkToQString(gbk_face);
}

Font::Font(const LOGFONT& description) : GdiObject(ObjectKind::kFont), logfont(description) {
  // The last byte of the face name is forced to NUL, so reading the name never runs past the
  // field.
  logfont.lfFaceName[LF_FACESIZE - 1] = '\0';
}

const Font& Font::Ready() const {
  // The flag is set before the work is done, because Advance below calls Ready again and then
  // returns at once.
  if (ready) return *this;
  ready = true;
  qfont = QFont(SubstituteFace(FieldText(logfont.lfFaceName)));
  qfont.setKerning(false);
  qfont.setStyleStrategy(QFont::PreferAntialias);
  qfont.setHintingPreference(QFont::PreferFullHinting);
  // A weight of 0 or less means FW_NORMAL, and larger values are capped at 1000.
  const int weight = logfont.lfWeight <= 0 ? FW_NORMAL : std::min(logfont.lfWeight, 1000);
  qfont.setWeight(static_cast<QFont::Weight>(weight));
  qfont.setItalic(logfont.lfItalic != 0);
  qfont.setUnderline(logfont.lfUnderline != 0);
  qfont.setStrikeOut(logfont.lfStrikeOut != 0);

  // The face's ascent and descent per pixel of em, read at a large size.
  constexpr int kProbe = 256;
  QFont probe = qfont;
  probe.setPixelSize(kProbe);
  const QFontMetricsF probe_metrics(probe);
  const double a = probe_metrics.ascent() / kProbe;
  const double d = probe_metrics.descent() / kProbe;
  // An lfHeight of 0 means 16, and the height is clamped to kMaxFontHeight either way.
  const int requested =
      std::clamp(logfont.lfHeight == 0 ? 16 : logfont.lfHeight, -kMaxFontHeight, kMaxFontHeight);
  double em = 0;
  if (requested > 0) {  // cell height: ascent + descent is exactly the height asked for
    // Worked case: a face whose ascent and descent are 0.8 and 0.2 of the em, asked for 20, gets
    // em 20, ascent 16 and descent 4; asked for -12, it gets em 12, ascent lround(9.6) = 10 and
    // descent lround(2.4) = 2.
    em = requested / (a + d);
    ascent = static_cast<int>(std::lround(requested * a / (a + d)));
    descent = requested - ascent;
  } else {  // character (em) height
    em = -requested;
    ascent = static_cast<int>(std::lround(a * em));
    descent = static_cast<int>(std::lround(d * em));
  }
  // The pixel size is at least 1, so a tiny request still makes a drawable font.
  qfont.setPixelSize(std::max(1, static_cast<int>(std::lround(em))));
  metrics = std::make_unique<QFontMetricsF>(qfont);
  qt_ascent = metrics->ascent();
  average_width = Advance(U'x');
  max_width = static_cast<int>(std::lround(metrics->maxWidth()));
  return *this;
}

const QStaticText& Font::Glyph(char32_t c) const {
  auto it = glyphs.find(c);
  if (it == glyphs.end()) {
    QStaticText glyph(QString::fromUcs4(&c, 1));
    glyph.setTextFormat(Qt::PlainText);
    glyph.prepare(QTransform(), qfont);
    it = glyphs.insert(c, glyph);
  }
  return *it;
}

int Font::Advance(char32_t c) const {
  Ready();
  auto it = advances.constFind(c);
  if (it != advances.constEnd()) return *it;
  // Each advance is measured once per character and cached as a whole number of pixels, so layouts
  // add integers and stay the same from call to call.
  const int w = static_cast<int>(std::lround(metrics->horizontalAdvance(QString::fromUcs4(&c, 1))));
  advances.insert(c, w);
  return w;
}

HFONT CreateFontIndirect(const LOGFONT* description) {
  if (description == nullptr) return nullptr;
  return new Font(*description);
}

int GetObject(HFONT font, int size, LOGFONT* out) {
  // A buffer smaller than a LOGFONT is refused with 0 rather than partly filled.
  if (font == nullptr || out == nullptr || size < static_cast<int>(sizeof(LOGFONT))) return 0;
  *out = font->logfont;
  return static_cast<int>(sizeof(LOGFONT));
}

bool GetTextMetrics(HDC dc, TEXTMETRIC* out) {
  if (dc == nullptr || out == nullptr) return false;
  const Font& f = dc->font->Ready();
  *out = TEXTMETRIC{};
  out->tmHeight = f.ascent + f.descent;
  out->tmAscent = f.ascent;
  out->tmDescent = f.descent;
  // The internal leading is the cell height beyond the em pixel size, never below 0.
  out->tmInternalLeading = std::max(0, out->tmHeight - f.qfont.pixelSize());
  out->tmAveCharWidth = f.average_width;
  out->tmMaxCharWidth = f.max_width;
  out->tmWeight = f.logfont.lfWeight <= 0 ? FW_NORMAL : f.logfont.lfWeight;
  out->tmItalic = f.logfont.lfItalic;
  out->tmUnderlined = f.logfont.lfUnderline;
  out->tmStruckOut = f.logfont.lfStrikeOut;
  return true;
}

QFont QtFont(HFONT font) {
  return font == nullptr ? QFont() : font->Ready().qfont;
}

bool GetTextExtentPoint32(HDC dc, const char* text, int length, SIZE* size) {
  if (dc == nullptr || size == nullptr) return false;
  // The justification is used on a copy, so measuring never uses up the DC's remainder.
  Justify justify{dc->justify_each, dc->justify_remainder};
  const Font& font = dc->font->Ready();
  size->cx = Layout(font, Decode(text, length), justify, 0, nullptr);
  size->cy = font.ascent + font.descent;
  return true;
}

bool TextOut(HDC dc, int x, int y, const char* text, int length) {
  // A null text is accepted only with length 0, and then it draws an empty output.
  if (dc == nullptr || (text == nullptr && length != 0)) return false;
  Output(dc, x, y, Decode(text, length), 0, nullptr);
  return true;
}

bool SetTextJustification(HDC dc, int extra, int break_count) {
  if (dc == nullptr) return false;
  if (break_count <= 0) {
    dc->justify_each = 0;
    dc->justify_remainder = 0;
  } else {
    dc->justify_each = extra / break_count;
    // The remainder keeps the sign of extra, which Justify::Next handles: 7 pixels over 3 breaks
    // gives each 2 and remainder 1.
    dc->justify_remainder = extra % break_count;
  }
  return true;
}

int DrawText(HDC dc, const char* text, int length, RECT* rect, unsigned format) {
  if (dc == nullptr || rect == nullptr) return 0;
  std::u32string all = Decode(text, length);
  if (!(format & DT_NOPREFIX)) {
    std::u32string stripped;
    for (std::size_t i = 0; i < all.size(); ++i) {
      // A prefix ampersand is dropped and the character after it is kept: "a&&b" gives "a&b",
      // "&File" gives "File", and a trailing single "&" is removed.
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
  const int tab_width = (format & DT_EXPANDTABS) ? 8 * std::max(font.average_width, 1) : 0;
  const bool wrap = (format & DT_WORDBREAK) && !(format & DT_SINGLELINE);
  const int box_width = RectWidth(*rect);
  auto measure = [&](const std::u32string& s) {
    Justify none;
    return Layout(font, s, none, tab_width, nullptr);
  };

  // Cut into paragraphs at line ends, then into lines at break opportunities.
  std::vector<std::u32string> paragraphs;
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
        // A CR LF pair ends one paragraph, not two.
        if (all[i] == U'\r' && i + 1 < all.size() && all[i + 1] == U'\n') ++i;
        paragraphs.push_back(std::move(current));
        current.clear();
      } else {
        current += all[i];
      }
    }
    // A text ending in a line end adds no empty last paragraph, but an empty text still gives one
    // empty paragraph.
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
        // The first piece is always taken, even when it is wider than the box, so every line moves
        // forward by at least one piece.
        if (fitted > start && measure(candidate) > box_width) break;
        fitted = next;
        end = next;
      }
      std::u32string line = p.substr(start, fitted - start);
      while (!line.empty() && line.back() == U' ') line.pop_back();
      lines.push_back(std::move(line));
      start = fitted;
    }
    // An empty paragraph never enters the loop above, so it is given an empty line here to keep
    // its height.
    if (p.empty()) lines.emplace_back();
  }

  int widest = 0;
  std::vector<int> widths;
  for (const std::u32string& l : lines) {
    widths.push_back(measure(l));
    widest = std::max(widest, widths.back());
  }
  // Every line takes the same height, ascent plus descent, so the text height is lines times line
  // height.
  const int text_height = line_height * static_cast<int>(lines.size());
  if (format & DT_CALCRECT) {
    rect->right = rect->left + widest;
    rect->bottom = rect->top + text_height;
    // DT_CALCRECT only resizes the rectangle to the widest line and the total height; nothing is
    // drawn.
    return text_height;
  }
  int y = rect->top;
  if (format & DT_SINGLELINE) {
    // Vertical placement applies only with DT_SINGLELINE; DT_BOTTOM is checked last, so it wins
    // over DT_VCENTER.
    if (format & DT_VCENTER) y = rect->top + (RectHeight(*rect) - line_height) / 2;
    if (format & DT_BOTTOM) y = rect->bottom - line_height;
  }
  const RECT* clip = (format & DT_NOCLIP) ? nullptr : rect;
  // The DC's justification is cleared while the lines are drawn and restored after, so DrawText
  // neither uses nor changes it.
  const int saved_each = dc->justify_each, saved_remainder = dc->justify_remainder;
  dc->justify_each = 0;
  dc->justify_remainder = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    int x = rect->left;
    if (format & DT_CENTER) x = rect->left + (box_width - widths[i]) / 2;
    if (format & DT_RIGHT) x = rect->right - widths[i];
    Output(dc, x, y + line_height * static_cast<int>(i), lines[i], tab_width, clip);
  }
  dc->justify_each = saved_each;
  dc->justify_remainder = saved_remainder;
  // The returned height includes any offset from vertical centring or bottom alignment.
  return y - rect->top + text_height;
}

}  // namespace vocabrix
