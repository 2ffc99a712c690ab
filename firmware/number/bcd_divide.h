// Division: W0 := W0 / W1 by restoring long division, the exact quotient truncated to 23
// digits and normalised; a zero divisor gives BcdInvalidValue.
//
// A special W0 is the result unchanged; otherwise a special W1 is copied into W0. On
// return W1 (but see the alternate member), W3 and T0-T2 hold what they held; W2's
// mantissa bytes hold the first 24 quotient digits and BcdExtensionDigits the two digits
// that follow the 23-digit quotient.
#pragma once

namespace fw {

// BcdExtensionDigits := 0 first.
void BcdDivideWorker();
// The dividend is W0 extended below its 23rd digit by the two digits of
// BcdExtensionDigits (the high nibble the more significant).
void BcdDivideWideWorker();
// W0 := W1 / W0, the operands exchanged after the special-value test: W1 ends as the
// divisor.
void BcdDivideAltWorker();
// W0 := 1 / W0; W1 := the operand.
void BcdReciprocalWorker();

}  // namespace fw
