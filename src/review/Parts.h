// Work split into parts run side by side: the review runs its long loops (deriving the cards of
// many words) on a thread for each part.
#pragma once

#include <cstddef>
#include <functional>

namespace vocabrix::review {

// How many parts a loop over `items` things is worth: 1 below a few ten thousand, else one for
// each processor, at most 4.
std::size_t PartsFor(std::size_t items);

// Runs `part(0)` to `part(parts - 1)`, each on a thread of its own (part 0 on the calling one),
// and returns once all have ended. A part that gets no thread runs on the calling thread.
void RunParts(std::size_t parts, const std::function<void(std::size_t part)>& part);

}  // namespace vocabrix::review
