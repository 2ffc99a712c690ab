// Multiplication: W0 := W0 x W1, the exact product truncated to 23 digits and normalised.
//
// A special W0 is the result unchanged; otherwise a special W1 is copied into W0 (the
// square examines W0 only). On return W1, W3 and T0-T2 hold what they held; W2's mantissa
// bytes hold the multiplier's mantissa, W2 byte +0 the low byte of its exponent word and
// BcdExtensionDigits the two digits that follow the 23-digit product.
#pragma once

namespace fw {

void BcdMultiplyWorker();
// The multiplier is W0 extended below its 23rd digit by the two digits of
// BcdExtensionDigits (the high nibble the more significant).
void BcdMultiplyWideWorker();
// W0 := W0 x W0; W1 := the operand.
void BcdSquareWorker();

}  // namespace fw
