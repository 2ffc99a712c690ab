// Operand preparation: compact root forms become plain decimals in place before arithmetic.
#pragma once

namespace fw {

// ER0 (and ER2) become BcdResultAddress (and BcdResult2Address); QR8 kept; the number at
// [ER0] becomes a plain decimal when it is a root form.
void BcdPrepareOperand();
// The same frame, preparing [ER2] and then [ER0].
void BcdPrepareOperandPair();
// The number at BcdResultAddress (and first the one at BcdResult2Address) turned into a
// plain decimal in place when it is a root form; both addresses and R0-R7 come back as
// they were.
void BcdUnpackRootOperand();
void BcdUnpackRootOperands();
// R0 := BcdIsSingleDigitW1 of [ER0] with its 0x40 mark dropped (1 for -1, d for 2..9);
// W0 and W1 hold the number. XR4 and QR8 kept.
void BcdIsOneDigitWhole();

}  // namespace fw
