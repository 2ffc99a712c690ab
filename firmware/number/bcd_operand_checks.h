// Operand checks of the public entries and small flag tests on the work slots.
#pragma once

namespace fw {

// R0 := 1 for a special W0 (nothing changes); else bit 0x40 of W0's lead byte is cleared
// and R0 := 0 with Z set.
void BcdCheckW0();
// W1 first, then W0: a special one ends with R0 := 1 (W1's bit already cleared when W1
// passed); else both 0x40 bits are cleared, R0 := 0 with Z, R1 := their sum (0, 0x40 or
// 0x80), R2 := W0's.
void BcdCheckW0W1();
// R0 := 1 when the lead byte is 0x0A or more, else 0 with Z set.
void BcdIsFlaggedW0();
void BcdIsFlaggedW1();
// R0 := 0 when W0's flag nibble is 0 or 0x2, else 1.
void BcdIsOtherFlagW0();
// W0 := |W0|; ER0 := the exponent word afterwards.
void BcdAbsW0();

}  // namespace fw
