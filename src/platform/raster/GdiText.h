// Fonts and text of the raster layer, with GDI's meaning.
//
// Fonts come from a LOGFONT-like description. lfHeight > 0 is the character-cell height in
// pixels (tmHeight = lfHeight, ascent + descent); lfHeight < 0 is the em height; 0 picks 16-pixel
// cells. Heights beyond kMaxFontHeight either way are made at kMaxFontHeight, so that metrics and
// the areas text is drawn into stay in range. The face name is GBK bytes; faces the machine lacks
// are replaced by installed ones
// ("宋体" -> "AR PL UMing CN", "Verdana"/"Arial"/"Tahoma" -> "DejaVu Sans", "Courier"/"Fixedsys"
// -> "DejaVu Sans Mono"; see SubstituteFace). Glyphs the face lacks come from a fallback font
// (Chinese from AR PL UMing), the metrics stay those of the chosen face.
//
// Texts are GBK byte strings (a length of -1 means NUL-terminated). Each character advances by
// a whole number of pixels, so GetTextExtentPoint32 and TextOut always agree; no kerning. The
// reference point of TextOut is the top-left corner of the character cell. SetTextJustification
// spreads extra pixels over the spaces of the following TextOut and GetTextExtentPoint32 calls
// until it is reset with (dc, 0, 0); TextOut uses up the remainder as GDI does.
#pragma once

#include <string_view>

#include <QFont>

#include "platform/raster/Gdi.h"

namespace vocabrix {

inline constexpr int LF_FACESIZE = 32;
inline constexpr int kMaxFontHeight = 16384;

struct LOGFONT {
  int lfHeight = 0;
  int lfWidth = 0;
  int lfEscapement = 0;
  int lfOrientation = 0;
  int lfWeight = 0;  // 0 (don't care) draws as 400
  BYTE lfItalic = 0;
  BYTE lfUnderline = 0;
  BYTE lfStrikeOut = 0;
  BYTE lfCharSet = 0;
  BYTE lfOutPrecision = 0;
  BYTE lfClipPrecision = 0;
  BYTE lfQuality = 0;
  BYTE lfPitchAndFamily = 0;
  char lfFaceName[LF_FACESIZE] = {};  // GBK, NUL-terminated
};

inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_BOLD = 700;
inline constexpr BYTE DEFAULT_CHARSET = 1;

struct TEXTMETRIC {
  int tmHeight = 0;
  int tmAscent = 0;
  int tmDescent = 0;
  int tmInternalLeading = 0;
  int tmExternalLeading = 0;
  int tmAveCharWidth = 0;
  int tmMaxCharWidth = 0;
  int tmWeight = 0;
  BYTE tmItalic = 0;
  BYTE tmUnderlined = 0;
  BYTE tmStruckOut = 0;
  char tmBreakChar = ' ';
};

HFONT CreateFontIndirect(const LOGFONT* description);
// A font of `point_tenths` tenths of a point (90: 9 points) at 96 dots per inch, normal weight,
// with the face name `face` (GBK): the height is the character height, -MulDiv(tenths, 96, 720).
HFONT CreatePointFont(int point_tenths, std::string_view face);
// Copies the font's description (as given to CreateFontIndirect); bytes written, 0 on failure.
int GetObject(HFONT font, int size, LOGFONT* out);
bool GetTextMetrics(HDC dc, TEXTMETRIC* out);  // of the DC's selected font

// The installed family that draws a GBK face name (case-insensitive table; unknown names are
// passed through for Qt's own matching).
QString SubstituteFace(std::string_view gbk_face);
// The Qt font a GDI font draws with (for widgets that show text themselves).
QFont QtFont(HFONT font);

bool GetTextExtentPoint32(HDC dc, const char* text, int length, SIZE* size);
bool TextOut(HDC dc, int x, int y, const char* text, int length);
bool SetTextJustification(HDC dc, int extra, int break_count);

enum DrawTextFormat : unsigned {
  DT_TOP = 0x0,
  DT_LEFT = 0x0,
  DT_CENTER = 0x1,
  DT_RIGHT = 0x2,
  DT_VCENTER = 0x4,
  DT_BOTTOM = 0x8,
  DT_WORDBREAK = 0x10,
  DT_SINGLELINE = 0x20,
  DT_EXPANDTABS = 0x40,
  DT_NOCLIP = 0x100,
  DT_CALCRECT = 0x400,
  DT_NOPREFIX = 0x800,
};
// Draws (or with DT_CALCRECT measures) text in a rectangle. Lines end at "\r\n", "\n" or "\r"
// unless DT_SINGLELINE; DT_WORDBREAK breaks after spaces and between Chinese characters, a word
// wider than the rectangle stays whole. Tabs expand to 8 average character widths with
// DT_EXPANDTABS. "&" marks a mnemonic and is removed ("&&" draws one) unless DT_NOPREFIX.
// DT_CALCRECT sets rect's right and bottom to the text's extent and draws nothing. Returns the
// height of the text (plus the offset for DT_VCENTER/DT_BOTTOM), 0 on failure.
int DrawText(HDC dc, const char* text, int length, RECT* rect, unsigned format);

}  // namespace vocabrix
