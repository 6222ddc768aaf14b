// Dialog units: where the program's dialog layouts place their controls. A horizontal unit is a
// quarter and a vertical unit an eighth of the dialog font's base size, which for the program's
// dialog font ("宋体" 9 pt at 96 dots per inch: 6 x 12 pixels) makes each unit 1.5 pixels.
#pragma once

#include <QRect>

namespace vocabrix {

inline constexpr int kDialogBaseWidth = 6;
inline constexpr int kDialogBaseHeight = 12;

constexpr int DialogUnitsToX(int units) {
  return (units * kDialogBaseWidth * 2 + 4) / 8;  // MulDiv(units, base, 4), rounded
}
constexpr int DialogUnitsToY(int units) {
  return (units * kDialogBaseHeight * 2 + 8) / 16;  // MulDiv(units, base, 8), rounded
}
inline QRect DialogUnitsRect(int x, int y, int width, int height) {
  return QRect(DialogUnitsToX(x), DialogUnitsToY(y), DialogUnitsToX(width), DialogUnitsToY(height));
}

}  // namespace vocabrix
