// Reading the values of attributes and style properties: colours, lengths and image style
// letters.
//
// Readers never fail: an empty or unreadable value gives the caller's fallback (colours) or
// counts as 0 (numbers). Lengths are in device pixels and never negative; relative units are
// measured against a LengthMetrics the owner supplies (the renderer's current device context and
// font). MarkupValues holds the colour names and the disabled look; it is used on one thread.
#pragma once

#include <cstdint>
#include <string_view>

#include "markup/ColorNames.h"
#include "platform/raster/GdiTypes.h"

namespace vocabrix {

// What relative lengths are measured against.
class LengthMetrics {
 public:
  virtual ~LengthMetrics() = default;
  // Logical pixels per inch, vertically (LOGPIXELSY).
  virtual int PixelsPerInchY() const = 0;
  // The current font's text-metric height (tmHeight): one "em".
  virtual int FontHeight() const = 0;
  // The height of the string "x" in the current font: one "ex".
  virtual int XHeight() const = 0;
};

// atoi on bytes: leading white space, an optional sign, decimal digits; anything else ends the
// number. Saturates at the int range instead of overflowing.
int ReadInt(std::string_view text);
// strtoul in base 0 on bytes ("0x" hexadecimal, a leading "0" octal, else decimal), after
// leading white space; no sign. Saturates at 0xFFFFFFFF.
std::uint32_t ReadUnsigned(std::string_view text);

// Image style letters: "g" gray, "d" darken, "l" lighten, and "s" a shadow (soft when
// `soft_shadow`, only when `has_shadow_offset`), as the image effect flags of drawing/Effects.h.
// Other bytes have no effect.
int ImageStyleLetters(std::string_view value, bool soft_shadow, bool has_shadow_offset);

class MarkupValues {
 public:
  MarkupValues();

  // Off for a disabled control: every colour name then reads as the disabled colour.
  void SetColorsEnabled(bool on) { colors_enabled_ = on; }
  bool colors_enabled() const { return colors_enabled_; }
  void SetDisabledColor(COLORREF color) { disabled_color_ = color; }
  COLORREF disabled_color() const { return disabled_color_; }
  // Not owned; nullptr measures at 96 pixels per inch with a font of height 0.
  void SetMetrics(const LengthMetrics* metrics) { metrics_ = metrics; }

  // "#RRGGBB", a number that is the COLORREF itself ("0xFF0000" is blue), or a colour name.
  COLORREF ParseColor(std::string_view value, COLORREF fallback) const;
  COLORREF LookupColorName(std::string_view name, COLORREF fallback) const;
  // "12px", "2em", "1ex", "1in", "2cm", "5mm", "10pt", "1pc", "65%" (of `fallback`) or a plain
  // number; with `size_steps` the plain numbers 1 to 7 are the font sizes 8 to 36.
  int ParseLength(std::string_view value, int fallback, bool size_steps) const;

 private:
  ColorTable colors_;
  bool colors_enabled_ = true;
  COLORREF disabled_color_;
  const LengthMetrics* metrics_ = nullptr;
};

}  // namespace vocabrix
