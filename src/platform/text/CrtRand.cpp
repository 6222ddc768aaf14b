/*
 * One linear congruential state per thread; CrtRand advances it and returns its bits 16 to 30.
 */
#include "platform/text/CrtRand.h"

#include <cstdint>

namespace vocabrix {
namespace {

thread_local std::uint32_t state = 1;

}  // namespace

int CrtRand() {
  state = state * 214013u + 2531011u;
  return static_cast<int>((state >> 16) & 0x7FFF);
}

void CrtSrand(unsigned seed) {
  state = seed;
}

}  // namespace vocabrix
