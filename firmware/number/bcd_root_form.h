// Exact root-form values (flag nibble 0x8): the routines the rest of the engine calls.
#pragma once

namespace fw {

// Records of ROOTCALWORK: six whole numbers a, b, c, d, e, f from a base index, the value
// a sqrt(b) / c + d sqrt(e) / f; the compact form packs them into one 14-byte number.

// ER0 = address of a compact root form, R2 = record index: expands it into a six-number
// record of ROOTCALWORK from that index. Registers and the result addresses kept.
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

// R0 = record index, ER2 = destination: the record as 0, an exact fraction or whole number
// (no first term, e = 1), a compact root form (a, c, d, f up to 99, b and e up to 999),
// or else its decimal value. R0 := the kind.
void BcdRootFormCombine();
// ER0 = a plain number or an exact fraction, R2 = record index: the record of that value
// (first term absent, e = 1, or 0 for a zero value).
void BcdFractionToPair();
// R0, R1 = operand element indexes, R2 = result index: element arithmetic on whole numbers
// (a flagged or special element gives the error value). R0 := the kind.
void BcdRootWorkAdd();
void BcdRootWorkSubtract();
void BcdRootWorkMultiply();
// Element R1 := element R0.
void BcdRootFormPartCopy();
// R0 = numerator index, R1 = denominator index: the pair in lowest terms with a positive
// denominator, stored to elements R2 and R3.
void BcdReducePair();
// R0 = source, R1 = destination of display groups p, r1, q, r2, s: p, q and s divided by
// their greatest common divisor (unchanged when one of them is 0 or +-1).
void BcdRootFormReduce();

}  // namespace fw
