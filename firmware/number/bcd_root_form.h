// Exact root-form values (flag nibble 0x8): the routines the rest of the engine calls.
#pragma once

namespace fw {

// ER0 = address of a compact root form, R2 = record index: expands it into a five-number
// record of ROOTCALWORK from that index.
void BcdRootFormUnpack();
// R0 = index of a record in ROOTCALWORK, ER2 = destination: evaluates the record as a
// plain decimal, leaves it in W0 and stores it at the destination through its own entry
// frame (the result addresses are overwritten).
void BcdRootFormToDecimal();

// The root-form attempt of the exact square root, for an operand at [ER0] that the
// natural display may show as a root form (a plain number below 10^7 that the number-form
// examination found exact, or a positive fraction): splits it into whole numbers in
// ROOTCALWORK, extracts their square factors and combines the record. R0 := 0 when the
// root form (or exact value) is stored at [ER0]; R0 := 0xFF when the attempt gives way to
// the plain exact square root of [ER0] (a bound failed, or the kept value was copied over
// the operand); any other R0 is the combiner's status.
void BcdSqrtRootFormAttempt();
inline constexpr unsigned char RootFormAttemptGivesWay = 0xFF;

}  // namespace fw
