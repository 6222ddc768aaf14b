// The numbers shared by the markup renderer and the drawing component: background effects,
// border styles and image effect flags.
//
// Markup names an effect or a style by its keyword or by its number, so the numbers are fixed:
// a number outside the named ones still reaches the painter, which fills such an effect solid.
#pragma once

namespace vocabrix {

// Background effects by number; the comment gives the style keyword.
enum class BackgroundEffect : int {
  Transparent = -1,    // "transparent": the caller skips the fill (as for any negative number)
  Solid = 0,           // "solid"
  HGradient = 1,       // "hgradient"
  VGradient = 2,       // "vgradient"
  HCGradient = 3,      // "hcgradient"
  VCGradient = 4,      // "vcgradient"
  ThreeHGradient = 5,  // "3hgradient"
  ThreeVGradient = 6,  // "3vgradient"
  Noise = 7,           // "noise"
  DiagShade = 8,       // "diagshade"
  HShade = 9,          // "hshade"
  VShade = 10,         // "vshade"
  HBump = 11,          // "hbump"
  VBump = 12,          // "vbump"
  SoftBump = 13,       // "softbump"
  HardBump = 14,       // "hardbump"
  Metal = 15,          // "metal"
};

// Border and line styles by number; the comment gives the style keyword.
enum class BorderStyle : int {
  None = 0,        // "none"
  Solid = 1,       // "solid"
  Dashed = 2,      // "dashed"
  Dotted = 3,      // "dotted"
  DashDot = 4,     //
  DashDotDot = 5,  //
  Double = 6,      // "double"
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
