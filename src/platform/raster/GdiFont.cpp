// Fonts of the raster layer: face substitution, metrics, glyph advances and prepared glyphs.
#include "platform/raster/GdiText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "platform/raster/GbkQt.h"
#include "platform/raster/GdiObjects.h"
#include "platform/text/AsciiCase.h"
#include "platform/text/Gbk.h"

namespace vocabrix {
namespace {

// Maps a face name that the program asks for to the installed family used in its place.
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

// Compares the lengths first, then compares byte by byte through FoldAscii.
bool SameFace(std::string_view a, const char* b) {
  const std::size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

}  // namespace

// The first entry that matches in table order wins. An unlisted face is passed on unchanged,
// converted from GBK.
QString SubstituteFace(std::string_view gbk_face) {
  for (const Substitute& s : kSubstitutes) {
    if (SameFace(gbk_face, s.face)) return QString::fromUtf16(s.family);
  }
  return GbkToQString(gbk_face);
}

// Forces the last byte of the face field to a terminator, so the name always ends inside the
// field.
Font::Font(const LOGFONT& description) : GdiObject(ObjectKind::kFont), logfont(description) {
  logfont.lfFaceName[LF_FACESIZE - 1] = '\0';
}

// Builds the Qt font and the metrics lazily on first use and caches them. Because ready is set
// before the work, the nested Ready() called through Advance below returns at once instead of
// recursing.
const Font& Font::Ready() const {
  if (ready) return *this;
  ready = true;
  qfont = QFont(SubstituteFace(FieldText(logfont.lfFaceName)));
  // Kerning is off, so a string's width can be taken as the sum of the cached per-character
  // advances.
  qfont.setKerning(false);
  qfont.setStyleStrategy(QFont::PreferAntialias);
  qfont.setHintingPreference(QFont::PreferFullHinting);
  // A weight of 0 or below means FW_NORMAL; larger weights are capped at 1000.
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
  // A height of 0 becomes 16. Any height is clamped to plus or minus kMaxFontHeight before it is
  // used.
  const int requested =
      std::clamp(logfont.lfHeight == 0 ? 16 : logfont.lfHeight, -kMaxFontHeight, kMaxFontHeight);
  double em = 0;
  if (requested > 0) {  // cell height: ascent + descent is exactly the height asked for
    // Example with a = 1.0 and d = 0.25: a request of 20 gives em 16, ascent 16 and descent 4.
    em = requested / (a + d);
    ascent = static_cast<int>(std::lround(requested * a / (a + d)));
    descent = requested - ascent;
  } else {  // character (em) height
    // Example with a = 0.9 and d = 0.25: a request of -12 gives em 12, ascent 11 and descent 3, so
    // the cell is 14 pixels high.
    em = -requested;
    ascent = static_cast<int>(std::lround(a * em));
    descent = static_cast<int>(std::lround(d * em));
  }
  // The Qt pixel size is never below 1, even for a height that rounds to 0.
  qfont.setPixelSize(std::max(1, static_cast<int>(std::lround(em))));
  metrics = std::make_unique<QFontMetricsF>(qfont);
  // The average width is taken as the advance of 'x'.
  average_width = Advance(U'x');
  max_width = static_cast<int>(std::lround(metrics->maxWidth()));
  return *this;
}

// One face is kept per scale, created on first request. For example, scale 2 of a 13-pixel font is
// rasterised at 26 pixels.
FontFace& Font::Face(int scale) const {
  auto it = faces.find(scale);
  if (it == faces.end()) {
    // The same font at scale x its pixel size: the glyphs are rasterised for the bitmap's
    // pixels, never enlarged from the logical size.
    FontFace face;
    face.qfont = qfont;
    if (scale != 1) face.qfont.setPixelSize(qfont.pixelSize() * scale);
    face.qt_ascent = QFontMetricsF(face.qfont).ascent();
    it = faces.emplace(scale, std::move(face)).first;
  }
  return it->second;
}

// Each character's prepared text is built once per face, with an identity transform, and then
// reused.
const QStaticText& FontFace::Glyph(char32_t c) {
  auto it = glyphs.find(c);
  if (it == glyphs.end()) {
    QStaticText glyph(QString::fromUcs4(&c, 1));
    glyph.setTextFormat(Qt::PlainText);
    glyph.prepare(QTransform(), qfont);
    it = glyphs.insert(c, glyph);
  }
  return *it;
}

// Advances are rounded to whole pixels and cached per character.
int Font::Advance(char32_t c) const {
  Ready();
  auto it = advances.constFind(c);
  if (it != advances.constEnd()) return *it;
  const int w = static_cast<int>(std::lround(metrics->horizontalAdvance(QString::fromUcs4(&c, 1))));
  advances.insert(c, w);
  return w;
}

HFONT CreateFontIndirect(const LOGFONT* description) {
  if (description == nullptr) return nullptr;
  return new Font(*description);
}

HFONT CreatePointFont(int point_tenths, std::string_view face) {
  LOGFONT description;
  // Converts tenths of a point to pixels at 96 per inch. For example, 90 (9 pt) gives -MulDiv(90,
  // 96, 720) = -12, an em height of 12 pixels.
  description.lfHeight = -MulDiv(point_tenths, 96, 720);
  description.lfWeight = FW_NORMAL;
  description.lfCharSet = DEFAULT_CHARSET;
  CopyToField(description.lfFaceName, sizeof description.lfFaceName, face);
  return CreateFontIndirect(&description);
}

int GetObject(HFONT font, int size, LOGFONT* out) {
  // A buffer smaller than LOGFONT returns 0, and nothing is copied.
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
  // Internal leading is the cell height minus the em size, never below 0: 14 - 12 = 2 in the
  // example above.
  out->tmInternalLeading = std::max(0, out->tmHeight - f.qfont.pixelSize());
  out->tmAveCharWidth = f.average_width;
  out->tmMaxCharWidth = f.max_width;
  // This reports FW_NORMAL for weights of 0 or below, but unlike Ready it does not cap large
  // weights.
  out->tmWeight = f.logfont.lfWeight <= 0 ? FW_NORMAL : f.logfont.lfWeight;
  out->tmItalic = f.logfont.lfItalic;
  out->tmUnderlined = f.logfont.lfUnderline;
  out->tmStruckOut = f.logfont.lfStrikeOut;
  return true;
}

QFont QtFont(HFONT font) {
  // A null font gives Qt's default font.
  return font == nullptr ? QFont() : font->Ready().qfont;
}

}  // namespace vocabrix
