// The sum over whole numbers (EvalStepLoopFunction, declared with the other special
// functions): its frame and its bound test.
#pragma once

#include <cstdint>

namespace fw {

// The frame on the emulated stack: the running sum, the lower bound (with room for an
// imaginary part, so that its kind can be checked after the upper bound's) and the upper
// bound.
struct SumFrame {
  uint16_t sum;
  uint16_t lower;
  uint16_t upper;
};
inline constexpr uint16_t SumFrameBytes = 4 * 14;

// The value at [ER12] is a whole number of magnitude below 10^10: true with C clear, else
// false with C set.
bool CheckLoopBound();

}  // namespace fw
