// The numbers shared by the markup renderer and the drawing component: background effects,
// border styles and image effect flags.
#pragma once

namespace vocabrix {

// Background effects by number; the comment gives the style keyword.
enum BackgroundEffect : int {
  BgTransparent = -1,  // "transparent": the caller skips the fill
  BgSolid = 0,         // "solid"
  BgHGradient = 1,     // "hgradient"
  BgVGradient = 2,     // "vgradient"
  BgHCGradient = 3,    // "hcgradient"
  BgVCGradient = 4,    // "vcgradient"
  Bg3HGradient = 5,    // "3hgradient"
  Bg3VGradient = 6,    // "3vgradient"
  BgNoise = 7,         // "noise"
  BgDiagShade = 8,     // "diagshade"
  BgHShade = 9,        // "hshade"
  BgVShade = 10,       // "vshade"
  BgHBump = 11,        // "hbump"
  BgVBump = 12,        // "vbump"
  BgSoftBump = 13,     // "softbump"
  BgHardBump = 14,     // "hardbump"
  BgMetal = 15,        // "metal"
};

enum BorderStyle : int {
  BorderNone = 0,        // "none"
  BorderSolid = 1,       // "solid"
  BorderDashed = 2,      // "dashed"
  BorderDotted = 3,      // "dotted"
  BorderDashDot = 4,     //
  BorderDashDotDot = 5,  //
  BorderDouble = 6,      // "double"
};

// Image effect flags (bits of one int).
enum ImageEffect : int {
  ImgGray = 0x1,
  ImgDarken = 0x2,
  ImgLighten = 0x4,
  ImgColorize = 0x8,
  ImgShadow = 0x100,
  ImgSoftShadow = 0x200,
  ImgInvert = 0x8000,
};

}  // namespace vocabrix
