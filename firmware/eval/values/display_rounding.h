// "Rnd(": rounding a value to the display format (SETUP_DISP 8 fixed decimals, 9 significant
// digits, else the normal ten digits; SETUP_FIG the count), so that later calculations go
// on with the value as shown.
#pragma once

namespace fw {

// ER0 = the value (= ER12 as a handler); the 14 bytes at [ER0 + 28] are scratch. R0 := status.
void RoundToDisplayFormat();
// Both parts of a complex value at [ER12]: the imaginary part first, then the real part.
void RoundComplexToDisplayFormat();
// ER0 = a value whose neighbour value at [ER0 + 28] must survive the rounding.
void RoundToDisplayFormatKeepNext();

}  // namespace fw
