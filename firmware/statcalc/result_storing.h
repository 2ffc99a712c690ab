// Finishing a calculation of an application with one result: the value goes into the result
// record KEKKADATA and the history.
#pragma once

#include <cstdint>

namespace fw {

// ER0 = the 14-byte value (not changed); R2 = 0 clears the 350 bytes at 0xBF54, another
// value those at 0xBEC8; R3 = 0 also resets the input state, another value keeps both.
// R0 := 0, Z set.
void StoreResultForDisplay();

// The vertex of the quadratic a x^2 + b x + c (a, b, c the first three numbers of APPWORK):
// x = -b/(2a) and then y = c - b^2/(4a) become two more results, exactly where the number
// engine can. R0 := 0, or 3 (nothing stored) when either is not an ordinary number.
void PostSolveSubMode4();

// The input state and line reset of a finished application calculation, with the `bytes`
// bytes from `area` zeroed.
void ResetInputForResult(uint16_t area, uint16_t bytes);

}  // namespace fw
