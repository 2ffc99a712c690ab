// Logarithms, exponentials, powers and roots on W0 (and W1), through the digit-by-digit
// kernels. Domain errors and overflow leave BcdInvalidValue in W0; a special W0 is
// returned unchanged. W1, W2, W3 and T2 are clobbered.
#pragma once

namespace fw {

void BcdLog10Worker();  // W0 := log10 W0 (BcdLogExpMode := 3)
// W0 := ln W0 (BcdLogExpMode := 2): the decimal logarithm, BcdResultSign added to its
// sign, divided by log10(e).
void BcdLnWorker();
// The logarithm body without writing BcdLogExpMode: log10 W0, or ln W0 for mode 2. Leaves
// the two digits below the 23-digit result in BcdExtensionDigits.
void BcdLogFrontEnd();
// W0 := +-(|W0| + |W1|) with the sign W0 had; the high byte of W1's exponent word then
// holds the two digits that follow the 23-digit sum, its low byte 0.
void BcdLogAddExponent();

// 10^W0 and e^W0 (BcdLogExpMode := 0). They read the code word at
// BcdFunctionCode/BcdFunctionGroup (0x0906, 0x0A06 from the one-argument entry); only
// 0x0A03 (tanh) skips the overflow check.
void BcdTenToXWorker();
void BcdExpWorker();
// 10^(W0 / W1) for BcdFunctionCode 0x0E, else 10^(W0 x W1), W0 extended by
// BcdExtensionDigits; BcdLogExpMode other than 0 rounds 10^|w| to a whole number.
void BcdExpFrontEnd();
// BcdFunctionCode 0x0E: W0 := W1^(1/W0); 0x0F: W0 := W1^W0. The caller clears
// BcdResultSign first. A failing whole-number test of the exponent exchanges power and
// root, so BcdFunctionCode may come back changed between 0x0E and 0x0F.
void BcdPowerRootWorker();

}  // namespace fw
