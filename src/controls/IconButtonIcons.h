// The resting icons the image button derives from its hot icon: a grayscale copy and a darker
// copy. Each is a new icon with the hot icon's mask and a new colour bitmap of the icon's size
// (2 x hot spot), scale and the colour bitmap's depth, made pixel by pixel. The caller owns the
// result (DestroyIcon); nullptr when the hot icon's information, a device context or the bitmap
// cannot be had. User-interface thread only.
#pragma once

#include "platform/raster/GdiIcon.h"

namespace vocabrix {

// Each pixel becomes its luminance 0.299 R + 0.587 G + 0.114 B (truncated) in all three channels.
HICON MakeGrayIcon(HICON hot);
// Each channel c becomes c - c / 4 (three quarters, truncated).
HICON MakeDarkerIcon(HICON hot);

}  // namespace vocabrix
