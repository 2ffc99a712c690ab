// Moving numbers between memory and the work slots, the kind of W0, the error value, and
// the register-level BCD add and subtract chains the multi-digit workers build on.
//
// Converted routines: no host arguments; they work on emu::Regs, the emulated stack and
// CALBIOSWORKTOP. All except BcdSetInvalidW0 reserve the 4-byte return slot.
#pragma once

namespace fw {

// W0 := [ER0] and W1 := [ER2] in work form (W1 first, so one number named twice fills
// both). ER0, ER2, ER4 kept; R6-R15 hold bytes 4-13 of the first number; EA = 0x900E; Z
// and S from the load of bytes 6-13.
void BcdLoadW0W1();
void BcdLoadW0();  // W0 := [ER0], registers as BcdLoadW0W1
void BcdLoadW1();  // W1 := [ER2]; EA = 0x9022
// [BcdResultAddress] := W0 and [BcdResult2Address] := W1 in memory form. R0-R9 hold slot
// bytes +0..+9, R10-R15 kept, EA = destination + 14. Bytes outside the RAM are dropped.
void BcdStoreResult();
void BcdStoreResult2();
// R0 := the kind of W0 (low nibble of a lead byte 0xF0 or more, else 0); Z when 0, C when
// the lead byte is below 0xF0.
void BcdKindOfW0();
// W0 := BcdInvalidValue; ER0 = 0, R2 = 0xF3, EA = 0x900E, Z clear, S set. A leaf: SP untouched.
void BcdSetInvalidW0();

// 16-digit (QR) and 8-digit (XR) BCD chains on R0.. with R8..; C is the carry or borrow
// out of the top byte, Z and S describe that byte alone.
void BcdAddQR0QR8();
void BcdAddcQR0QR8();
void BcdAddcXR0XR8();
void BcdSubQR0QR8();
void BcdSubcQR0QR8();
void BcdSubcXR0XR8();

}  // namespace fw
