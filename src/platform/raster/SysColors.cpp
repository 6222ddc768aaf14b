#include "platform/raster/SysColors.h"

#include <array>

namespace vocabrix {
namespace {

constexpr int kCount = 29;

constexpr std::array<COLORREF, kCount> kClassic = {
    RGB(212, 208, 200),  // scroll bar
    RGB(58, 110, 165),   // desktop
    RGB(10, 36, 106),    // active caption
    RGB(128, 128, 128),  // inactive caption
    RGB(212, 208, 200),  // menu
    RGB(255, 255, 255),  // window
    RGB(0, 0, 0),        // window frame
    RGB(0, 0, 0),        // menu text
    RGB(0, 0, 0),        // window text
    RGB(255, 255, 255),  // caption text
    RGB(212, 208, 200),  // active border
    RGB(212, 208, 200),  // inactive border
    RGB(128, 128, 128),  // application workspace
    RGB(10, 36, 106),    // highlight
    RGB(255, 255, 255),  // highlight text
    RGB(212, 208, 200),  // button face
    RGB(128, 128, 128),  // button shadow
    RGB(128, 128, 128),  // gray text
    RGB(0, 0, 0),        // button text
    RGB(212, 208, 200),  // inactive caption text
    RGB(255, 255, 255),  // button highlight
    RGB(64, 64, 64),     // 3-D dark shadow
    RGB(212, 208, 200),  // 3-D light
    RGB(0, 0, 0),        // tooltip text
    RGB(255, 255, 225),  // tooltip background
    RGB(0, 0, 0),        // (unused slot)
    RGB(0, 0, 128),      // hot-tracked item
    RGB(166, 202, 240),  // active caption gradient
    RGB(192, 192, 192),  // inactive caption gradient
};

std::array<COLORREF, kCount>& Table() {
  static std::array<COLORREF, kCount> table = kClassic;
  return table;
}

}  // namespace

COLORREF GetSysColor(int index) {
  if (index < 0 || index >= kCount) return 0;
  return Table()[static_cast<std::size_t>(index)];
}

void SetSysColor(int index, COLORREF colour) {
  if (index < 0 || index >= kCount) return;
  Table()[static_cast<std::size_t>(index)] = colour & 0xFFFFFF;
}

void ResetSysColors() {
  Table() = kClassic;
}

}  // namespace vocabrix
