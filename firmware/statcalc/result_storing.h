// Finishing a calculation of an application with one result: the value goes into the result
// record KEKKADATA and the history.
#pragma once

namespace fw {

// ER0 = the 14-byte value (not changed); R2 = 0 clears the 350 bytes at 0xBF54, another
// value those at 0xBEC8; R3 = 0 also resets the input state, another value keeps both.
// R0 := 0.
void StoreResultForDisplay();

}  // namespace fw
