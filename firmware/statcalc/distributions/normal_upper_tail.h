// The upper tail of the standard normal distribution, 1 - Φ(|t|), inside a statistics work
// frame: t at the frame's destination address, the result in slot 3, slots 2, 5 and 6 used.
#pragma once

namespace fw {

// ER14 = the frame. R0 := the kind of slot 3.
void NormalUpperTail();
// R0 = 0 to 5: slot 6 := the approximation's constant p (0) or b1 ... b5.
void LoadNormalTailCoef();

}  // namespace fw
