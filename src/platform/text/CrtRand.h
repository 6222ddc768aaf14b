// The C runtime's rand() as the program's textures expect it: values 0 to 32767 from the
// runtime's linear congruential sequence, starting from seed 1 when never seeded.
//
// glibc's rand() has another range and sequence, so the drawing code calls CrtRand instead. The
// state is per thread, as the runtime keeps it; CrtSrand restarts a thread's sequence.
#pragma once

namespace vocabrix {

inline constexpr int CRT_RAND_MAX = 32767;

int CrtRand();
void CrtSrand(unsigned seed);

}  // namespace vocabrix
