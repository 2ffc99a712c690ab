// Utilities on numbers in memory: copy, classify, build, convert, compare, negate.
//
// Converted routines: ER0 = emulated address of the number (and of the result), ER2 = a
// second number or a small value, R2 = a small value; the answer in R0 (or ER0). Loads go
// through the address map (RAM or the data image); stores outside the RAM are dropped.
// Routines marked "standard frame" keep the operand addresses in BcdResultAddress and
// BcdResult2Address, return with R4-R15 as they were and leave R1-R3 undefined.
#pragma once

namespace fw {

// [ER0] := [ER2], 14 bytes in groups of 2, 8 and 4. Registers kept; Z and S from the
// last four bytes moved.
void BcdCopy();
// A two-part value, 28 bytes: [ER2+14] to [ER0+14] first, then [ER2] to [ER0].
void BcdCopyPair();
// R0 := the kind of [ER0] (low nibble of a byte 0 of 0xF0 or more, else 0); Z when 0.
void BcdKind();
// R0 := byte 0 of [ER0] AND 0xF0; Z when 0, S from bit 7.
void BcdFlags();
// R2 0-9: [ER0] := R2 as a whole number, R0 := 0 (Z). R2 10 or more: [ER0] := zero,
// R0 := 0xF0 (S).
void BcdSetSmallInt();
// [ER0] := the special value of kind R2 (3 for R2 = 0 or 16 and above); R0 := 0.
void BcdSetKind();
// [ER0] := the byte R2 as a whole number (standard frame).
void BcdFromByte();
// R0 := the whole part of a plain number from 1 to 255 (truncated); 0 for anything
// flagged, negative, below 1 or of 1000 and more. Standard frame, nothing stored.
void BcdToByte();
// ER0 := the decimal exponent as a signed 16-bit value; 0x5000 for a lead byte of 0x0A or
// more; 0 for zero. Standard frame.
void BcdExponentOf();
// [ER0] := [ER0] x 10^n, n = ER2 as a signed 16-bit value taken modulo 256 in magnitude,
// by exponent arithmetic. Overflow gives the error value, underflow (exponent -100
// included) zero; a flagged or special number gives the error value. R0 := the kind.
void BcdScaleByPowerOfTen();
// R0 := BcdSignClass of [ER0]; W0 holds the number. A root form whose terms differ in
// sign is evaluated (in ROOTCALWORK) to find it. Standard frame.
void BcdSignOf();
// [ER0] := -[ER0] in place (zero, special values and a flagged zero unchanged); R0 := the
// kind. Standard frame.
void BcdNegate();
// R0 := the relation of [ER0] to [ER2] (BcdRelationCode): exact (BcdCompare) or with the
// user-level cancellation rule (BcdCompareMode1). Standard frame; W0 and W1 are used.
void BcdCompare();
void BcdCompareMode1();
// [ER0] := [ER0] times the sign of [ER2] (zero for a zero [ER2], the error value for a
// special one); R0 := the kind. Standard frame.
void BcdApplySignOf();
// Drops the 0x40 mark of a number whose flag nibble is exactly 0x4; R0 := the kind.
void BcdDropFlag();
// Snaps the last digits of a plain number at [ER0], keeping the 0x40 mark only while the
// value stays below 10^7; R0 := the kind.
void BcdAdjustKeepFlag();
// A root form at [ER0] becomes a plain decimal; then, unless byte 0 is above 0x4F, its
// 0x40 mark is cleared and it is converted to a plain decimal in place. The answer is Z
// alone (set on success); ER0 and ER2 kept.
void BcdClearFlagNormalize();
// A plain decimal at [ER0] for which the number-form examination finds an exact fraction
// becomes that fraction; fractions and root forms stay. R0 := 0 when [ER0] is exact
// afterwards, else 1.
void BcdEvalPrep();
// R0 := 0 when [ER0], its 0x40 mark ignored, is a whole number from 2 to below 10^10,
// else 1. [ER0] is not changed.
void BcdIsWholeInRange();
// R0 := 0 when [ER0] is zero or a whole number below 10^10 (below 10^23), else 0xF0. W0
// holds the number. Standard frame.
void BcdIsWholeBelow1e10();
void BcdIsWholeBelow1e23();
// R0 := 1 when the units digit of the whole number [ER0] is odd, else 0. Standard frame.
void BcdIsOdd();
// [ER0] := e and pi to 23 digits. Standard frame.
void BcdLoadE();
void BcdLoadPi();
// [ER0] := the next random value of "Ran#" (RAN updated); R0 := 0.
void BcdRandom();

}  // namespace fw
