// The last step of nearly every worker: W0's raw 24-digit result becomes a normalised
// number, the positive zero or the error value.
#pragma once

namespace fw {

// A carry in position 23 is shifted out (the lowest digit dropped, never rounded); leading
// zeros are shifted away and their count left in BcdShiftCount; an exponent of 100 or
// more gives BcdInvalidValue, one of -100 or less the positive zero. A special W0 passes
// unchanged. T0-T2 are saved on the emulated stack around the work and come back intact;
// R0-R7 return holding 0x904C-0x9053.
void BcdNormalise();

}  // namespace fw
