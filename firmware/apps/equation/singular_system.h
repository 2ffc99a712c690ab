// What a simultaneous system without a unique solution has instead: the augmented matrix
// is reduced in slot 9 and its last non-zero row read.
#pragma once

#include <cstdint>

namespace fw {

inline constexpr uint8_t SystemInfinitelyMany = 1;
inline constexpr uint8_t SystemNoSolution = 2;
inline constexpr uint8_t SystemNotSingular = 3;

struct SingularSystemAnswer {
  uint8_t answer = 0;   // 1-3 when `failure` is 0
  uint8_t failure = 0;  // the reduction's kind when it failed (1 after a break), 3 for a
                        // system size outside 1-4
};

// n x m from the size of slot 5 (the coefficients the executive solved); equation i is row i
// of slot 0, with cell i of slot 1 as its constant for n = 4.
SingularSystemAnswer ClassifySingularSystem();

}  // namespace fw
