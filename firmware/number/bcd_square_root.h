// Square root by subtraction: W0 := the exact square root of W0 truncated to 23 digits,
// developed digit by digit with BCD additions, subtractions and one-digit shifts only.
//
// A special W0 is returned unchanged and a negative one gives BcdInvalidValue; in both
// cases nothing else changes. Otherwise W1 ends all zero, W3 holds the last trial value
// (the 23 root digits in positions 0..22 and a 5 in position -1), W2's exponent word the
// root's and W2's mantissa bytes four times the radicand's mantissa. No normalisation is
// needed, so BcdShiftCount and T0-T2 are untouched.
#pragma once

namespace fw {

void BcdSqrtWorker();

}  // namespace fw
