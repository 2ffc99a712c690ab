// Whole-number steps of the exact fraction arithmetic.
#pragma once

namespace fw {

// Whole-number division of W0 by W1: the remainder in W0, the integer quotient in W2,
// both normalised.
void BcdIntDivRem();

}  // namespace fw
