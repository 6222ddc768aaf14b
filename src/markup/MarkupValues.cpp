/*
 * Reads the numbers, colors and lengths written in markup values, saturating instead of failing.
 * ReadInt and ReadUnsigned parse leading numbers, and ParseColor and ParseLength build on them.
 * ParseLength turns units into pixels using the owner's metrics, or else 96 dots per inch with
 * zero font measures. While colors are off, color names give the disabled color that the
 * constructor took from the system.
 */
#include "markup/MarkupValues.h"

#include <algorithm>
#include <array>
#include <climits>

#include "drawing/Effects.h"
#include "platform/raster/SysColors.h"

namespace vocabrix {
namespace {

bool IsSpace(char c) {
  // The space byte and the control bytes from tab through carriage return.
  return c == ' ' || (c >= '\t' && c <= '\r');
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

int Saturate(long long value) {
  // A negative value becomes 0, so no length is ever negative.
  return static_cast<int>(std::clamp<long long>(value, 0, INT_MAX));
}
// Truncates toward zero, as the integer conversion does, without overflowing.
int SaturateReal(double value) {
  return static_cast<int>(std::clamp<double>(value, 0, INT_MAX));
}

// Measures used when the owner supplies none.
class DefaultMetrics final : public LengthMetrics {
 public:
  // Zero font measures make "em" and "ex" lengths 0 when the owner supplies no metrics.
  int PixelsPerInchY() const override { return 96; }
  int FontHeight() const override { return 0; }
  int XHeight() const override { return 0; }
};

}  // namespace

int ReadInt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  bool negative = false;
  // Only one sign is read, and the digits stop at the first other byte. So "  -12px" gives -12,
  // and text with no digits gives 0.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Capping the magnitude at 2^32 keeps the multiply from overflowing on long digit strings; the
    // final clamp then saturates to the int range.
    value = std::min<long long>(value * 10 + (text[i] - '0'), 1LL << 32);
  }
  if (negative) value = -value;
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

std::uint32_t ReadUnsigned(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  int base = 10;
  // Example: "0x1F" reads 31 and "017" reads 15 as octal. "0x" with no hex digit after it is read
  // as octal 0, and "09" stops at the 9 and gives 0.
  if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
      i + 2 < text.size() && HexDigit(text[i + 2]) >= 0) {
    base = 16;
    i += 2;
  } else if (i < text.size() && text[i] == '0') {
    base = 8;
  }
  std::uint64_t value = 0;
  for (; i < text.size(); ++i) {
    const int digit = HexDigit(text[i]);
    if (digit < 0 || digit >= base) break;
    value = std::min<std::uint64_t>(value * base + digit, 0xFFFFFFFFu);
  }
  return static_cast<std::uint32_t>(value);
}

int ImageStyleLetters(std::string_view value, bool soft_shadow, bool has_shadow_offset) {
  int style = 0;
  for (char c : value) {
    if (c == 'g') style |= ImgGray;
    if (c == 'd') style |= ImgDarken;
    if (c == 'l') style |= ImgLighten;
    // The shadow letter counts only when a shadow offset exists, and `soft_shadow` picks which of
    // the two shadows it sets.
    if (c == 's' && has_shadow_offset) style |= soft_shadow ? ImgSoftShadow : ImgShadow;
  }
  return style;
}

MarkupValues::MarkupValues() : disabled_color_(GetSysColor(COLOR_BTNSHADOW)) {}

COLORREF MarkupValues::ParseColor(std::string_view value, COLORREF fallback) const {
  if (value.empty()) return fallback;
  if (value.front() == '#') {
    // Only the six-digit "#rrggbb" form is read; any other length or a non-hex digit gives the
    // fallback.
    if (value.size() != 7) return fallback;
    int channel[3];
    for (int k = 0; k < 3; ++k) {
      const int high = HexDigit(value[1 + 2 * k]);
      const int low = HexDigit(value[2 + 2 * k]);
      if (high < 0 || low < 0) return fallback;
      channel[k] = high * 16 + low;
    }
    return RGB(channel[0], channel[1], channel[2]);
  }
  // A value starting with a digit is taken as a raw COLORREF number, in whatever base ReadUnsigned
  // reads it.
  if (value.front() >= '0' && value.front() <= '9') return ReadUnsigned(value);
  return LookupColorName(value, fallback);
}

COLORREF MarkupValues::LookupColorName(std::string_view name, COLORREF fallback) const {
  // While colors are off, every name gives the disabled color, known or not.
  if (!colors_enabled_) return disabled_color_;
  return colors_.Find(name).value_or(fallback);
}

int MarkupValues::ParseLength(std::string_view value, int fallback, bool size_steps) const {
  if (value.empty()) return fallback;
  if (value.back() == '%') {
    value.remove_suffix(1);
    // Example: a fallback of 200 and "50%" give 100; a negative percentage gives 0.
    return std::max(MulDiv(fallback, ReadInt(value), 100), 0);
  }
  // The sign is dropped, so "-5px" is read as 5.
  if (value.front() == '+' || value.front() == '-') value.remove_prefix(1);
  static const DefaultMetrics kDefaultMetrics;
  const LengthMetrics& m = metrics_ ? *metrics_ : kDefaultMetrics;
  const long long n = ReadInt(value);
  // The unit is the last two bytes, so "12pt" has "pt" and a one-byte value has none.
  const std::string_view unit = value.size() > 1 ? value.substr(value.size() - 2) : "";
  const long long dpi = m.PixelsPerInchY();
  if (unit == "px") return Saturate(n);
  if (unit == "ex") return Saturate(n * m.XHeight());
  if (unit == "em") return Saturate(n * m.FontHeight());
  if (unit == "in") return Saturate(n * dpi);
  if (unit == "cm") return SaturateReal(n * dpi * 0.39370078740157477);
  if (unit == "mm") return SaturateReal(n * dpi * 0.03937007874015748);
  // Example at 96 dots per inch: "12pt" gives 12 × 96 / 72 = 16, and "2cm" gives 75, truncated
  // from 75.59.
  if (unit == "pt") return Saturate(n * dpi / 72);
  if (unit == "pc") return Saturate(n * dpi / 6);
  // With no known unit the value is read again by ReadUnsigned, so a leading 0 or 0x changes its
  // base.
  const std::uint32_t number = ReadUnsigned(value);
  static constexpr std::array<int, 7> kSizeSteps = {8, 10, 12, 14, 18, 24, 36};
  // In size-step mode the numbers 1 to 7 pick a fixed size: "3" gives 12.
  if (size_steps && number >= 1 && number <= 7) return kSizeSteps[number - 1];
  return Saturate(static_cast<long long>(number));
}

}  // namespace vocabrix
