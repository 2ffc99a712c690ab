// The product of two packed decimal groups by binary arithmetic on eight-digit limbs, for
// the multiply worker's operands that hold decimal digits only.
#pragma once

#include "firmware/number/bcd_packed.h"

namespace fw {

// floor(y * x / 10^dropped), its lowest 26 digits. y has at most 24 digits and x at most
// 32 (both all 0..9); dropped is 8..31.
PackedDigits TruncatedProduct(const PackedDigits& y, const PackedDigits& x, unsigned dropped);

}  // namespace fw
