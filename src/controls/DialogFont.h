// The font of the program's dialogs ("宋体" 9 pt: LOGFONT height -12), which a window made as a
// dialog item has until its owner gives it another (SetWindowFont). One font for the whole
// program, made at the first call and never deleted (as the dialog manager's font outlives the
// dialogs' items); callers neither delete nor change it. User-interface thread only.
#pragma once

#include "platform/raster/GdiText.h"

namespace vocabrix {

HFONT DialogFont();

}  // namespace vocabrix
