// Digit shifts: one digit across a register group, and counted shifts of a work slot
// (count in BcdShiftCount, clamped there to the slot's width). Digits shifted out are
// dropped without rounding.
#pragma once

namespace fw {

// One digit across R0-R11 (24 digits, R0 lowest) or R1-R13 (26 digits, R1 lowest), zero
// entering. Leaf routines.
void BcdMantissaDivTen();
void BcdWideDivTen();
void BcdMantissaTimesTen();
void BcdWideTimesTen();

// W1's wide value (bytes +1..+13) shifted right by n; byte +0 kept; n >= 26 clears it and
// leaves 26 in BcdShiftCount.
void BcdAlignOperand();
void BcdAlignOperandW3();  // the same on W3
// W3's wide value shifted left by n, zeros entering at d26; byte +0 := 0; clamp 26.
void BcdShiftLeftW3();
// W0's 24 mantissa digits shifted right by n and n added to its exponent word (BCD, the
// sign digit kept); n >= 24 clears the mantissa, leaves 24 and still adds 24.
void BcdDenormaliseW0();

}  // namespace fw
