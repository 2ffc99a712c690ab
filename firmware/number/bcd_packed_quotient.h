// The divide worker's quotient by binary arithmetic on eight-digit limbs, for operands that
// hold decimal digits only.
#pragma once

#include <cstdint>

#include "firmware/number/bcd_packed.h"

namespace fw {

// The 25 digits that long division of x followed by the two extension digits and then
// zeros develops, one per step, by the 24-digit divisor: floor((x * 10^24 + e * 10^22) /
// divisor), where e is the byte of extension digits. They are returned as a wide value,
// first digit in position 25, position 0 zero. All digits are 0..9; the divisor is not
// zero and its position 23 is; x is below ten divisors, so no step's digit passes 9.
PackedDigits LimbQuotient(const PackedDigits& x, uint8_t extension, const PackedDigits& divisor);

}  // namespace fw
