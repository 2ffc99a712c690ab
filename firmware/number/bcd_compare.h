// Ordering of the work slots: W0 against W1, |W0| against 10^7, and the one-digit test.
#pragma once

namespace fw {

// R0 := BcdRelationCode of W0 against W1: 0xF0 when either lead byte is 0x10 or more;
// signs first; otherwise W0 := W0 - W1 (BcdSubtractInternal, or BcdSubtractWorker with
// its cancellation rule when BcdUserCompareFlag is not 0) decides.
void BcdCompareW0W1();
// R0 := relation of |W0| against 10^7. W0 is kept (through T2); T2 and W1 are clobbered
// and BcdUserCompareFlag is left 0.
void BcdCompareAbsW0With1E7();
// R0 := 1 when W1 is exactly -1, d when it is the whole number d (2..9), else 0. W0 and W1
// come back as they were.
void BcdIsSingleDigitW1();

}  // namespace fw
