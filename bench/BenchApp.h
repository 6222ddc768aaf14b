// The Qt GUI application that fonts need, made once for a benchmark executable on the offscreen
// platform (nothing is shown).
#pragma once

namespace vocabrix::bench {

void EnsureGuiApp();

}  // namespace vocabrix::bench
