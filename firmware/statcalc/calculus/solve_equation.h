// Solve: a value of one variable that satisfies the equation text, by Newton's iteration on
// L - R with a numerical derivative, safeguarded by midpoint recovery, damping, bisection
// on sign changes (equations holding ∫ or d/dx) and a fixed list of restart points.
#pragma once

#include <cstdint>

#include "runtime/ram_variable.h"

namespace fw {

// Set once per Solve when x = 0 has been tried for a vanishing iterate.
inline constexpr emu::RamU8 SolveZeroTried{0x907D};

// What the pre-scan of the equation finds.
inline constexpr uint8_t SolveHasDerivative = 0x01;
inline constexpr uint8_t SolveHasTrigAfterIntegral = 0x02;
inline constexpr uint8_t SolveHasIntegral = 0x04;

// The feature bits of the token text at `text` (up to its terminator), following f(x) and
// g(x) references into their stored bodies at most two levels deep.
uint8_t SolveFeatureFlags(uint16_t text);

// The entry run through CallCalcWithText while StateDisp is 0xC0 and StateDispSub 4: ER0 =
// the caller's text-pointer word, ER2 = its 28-byte result record. R0 := 0 (a root: the
// record holds it and L - R there), 0x24 (the iteration limits reached: the last iterate),
// 10 (no root found; the text pointer moved back one), 1 (AC), 2 or 7 (the equation's
// error at a start point) or another evaluation error met while recovering. On every
// failure the variable keeps the value it had.
void SolveEquation();

}  // namespace fw
