// The Qt application that fonts and widgets need, made once for a benchmark executable on the
// offscreen platform (nothing is shown).
#pragma once

namespace vocabrix::bench {

void EnsureGuiApp();

}  // namespace vocabrix::bench
