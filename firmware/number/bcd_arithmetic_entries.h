// The public two-operand entries: ER0 = emulated address of the first operand and of the
// result, ER2 = that of the second. They return R0 = the result's kind (0 ordinary, Z
// set; 3 the error value) with R4-R15 and SP as they were; R1-R3, EA and the work area
// are changed. A special operand gives the error value.
#pragma once

namespace fw {

// [ER0] := [ER0] op [ER2] to 23 digits. BcdAdd and BcdSub apply the user-level rule that
// turns a near-total cancellation into zero; the Alt members do not. The 0x40 mark is
// carried to a sum or difference of two marked operands, and to a product or quotient of
// exactly one marked operand, when the result's magnitude is below 10^7.
void BcdAdd();
void BcdSub();
void BcdAddAlt();
void BcdSubAlt();
void BcdMul();
void BcdDiv();

// Two-operand functions; compact root forms are turned into decimals first except for
// the power. The 0x40 marks are dropped.
void BcdLogBase();      // [ER0] := the logarithm of [ER2] to the base [ER0]
void BcdCombination();  // [ER0] := [ER0] C [ER2]
void BcdPermutation();  // [ER0] := [ER0] P [ER2]
void BcdPairOpF();      // [ER0] := [ER0] ^ [ER2]

// [ER0] := the integer quotient, [ER2] := the remainder; when no whole-number division is
// possible, [ER0] := the plain quotient and [ER2] := NoRemainderMark. A special operand
// gives the error value at [ER0] only.
void BcdDivKeepSecond();
// For two plain whole numbers, unchecked: [ER0] := the remainder, [ER2] := the integer
// quotient; R0 := the remainder's kind.
void BcdDivMod();

}  // namespace fw
