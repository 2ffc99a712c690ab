// Bridges by which native firmware code computes with the number engine's converted
// routines on 14-byte numbers (BcdNumber) kept anywhere in host memory.
//
// A number that lies in the emulated RAM is passed in place and changed in place. Any
// other is copied onto the emulated stack for the call: an in/out operand (the first) is
// copied back afterwards, an input operand is dropped. SP comes back where it was, and
// the bridges add nothing to the routine's answer.
#pragma once

#include <cstdint>
#include <span>

#include "runtime/code_tables.h"

namespace emu {

// first := first op second; R0 = the result's kind.
uint8_t CallBcdAdd(uint8_t* first, const uint8_t* second);
uint8_t CallBcdAddAlt(uint8_t* first, const uint8_t* second);
uint8_t CallBcdSubAlt(uint8_t* first, const uint8_t* second);
uint8_t CallBcdSub(uint8_t* first, const uint8_t* second);
uint8_t CallBcdMul(uint8_t* first, const uint8_t* second);
uint8_t CallBcdDiv(uint8_t* first, const uint8_t* second);
uint8_t CallBcdPairOpF(uint8_t* first, const uint8_t* second);  // first ^ second
uint8_t CallBcdAddExact(uint8_t* first, const uint8_t* second);
uint8_t CallBcdSubExact(uint8_t* first, const uint8_t* second);
uint8_t CallBcdMulExact(uint8_t* first, const uint8_t* second);
uint8_t CallBcdExactDivCheck(uint8_t* first, const uint8_t* second);
uint8_t CallBcdWholePairFraction(uint8_t* first, const uint8_t* second);
// Whole-number division with both numbers changed: dividend := the remainder, divisor :=
// the quotient.
uint8_t CallBcdDivMod(uint8_t* dividend, uint8_t* divisor);
// x + y i as its magnitude (into x) and angle (into y).
uint8_t CallBcdPolarPartB(uint8_t* x, uint8_t* y);
// A random whole number from lower to upper into lower ("RanInt#("), RAN stepped.
uint8_t CallBcdRandomInt(uint8_t* lower, const uint8_t* upper);

// destination := source: one number, or a two-part value of 28 bytes.
void CallBcdCopy(uint8_t* destination, const uint8_t* source);
void CallBcdCopyPair(uint8_t* destination, const uint8_t* source);

// On one number in place; R0 = the kind.
// a + b i at `pair` (28 bytes) becomes its magnitude; answers R0.
uint8_t CallBcdPairMagnitude(uint8_t* pair);
uint8_t CallBcdAbs(uint8_t* number);
uint8_t CallBcdNegate(uint8_t* number);
uint8_t CallBcdAdjustKeepFlag(uint8_t* number);
uint8_t CallBcdFracPart(uint8_t* number);
uint8_t CallBcdIntPart(uint8_t* number);
// The nearest whole number, a half away from zero (BcdIntegerOpA); the largest whole number
// not above it (BcdFloor).
uint8_t CallBcdIntegerOpA(uint8_t* number);
uint8_t CallBcdFloor(uint8_t* number);
// A part of an exact fraction, as a plain number in place: the whole part, the numerator
// (with the sign) or the denominator.
uint8_t CallBcdPartConvert0(uint8_t* number);
uint8_t CallBcdPartConvert1(uint8_t* number);
uint8_t CallBcdPartConvert2(uint8_t* number);
// The exact fraction of a plain decimal, in place: 0 when the number is exact afterwards,
// else 1 with the number unchanged.
uint8_t CallBcdToFraction(uint8_t* number);
void CallBcdPrepareOperand(uint8_t* number);
// 1 when the conditioning succeeded (the routine's Z flag), else 0.
uint8_t CallBcdClearFlagNormalize(uint8_t* number);
// With a byte argument in R2.
uint8_t CallBcdRoundDigits(uint8_t digits_plus_one, uint8_t* number);
uint8_t CallBcdSetSmallInt(uint8_t digit, uint8_t* number);
uint8_t CallBcdSetKind(uint8_t kind, uint8_t* number);
void CallBcdFromByte(uint8_t value, uint8_t* number);

// Questions about one number, which is not changed.
uint8_t CallBcdKind(const uint8_t* number);
uint8_t CallBcdFlags(const uint8_t* number);
uint8_t CallBcdSignOf(const uint8_t* number);
// The whole part of a plain number from 1 to 255; 0 for anything else (BcdToByte).
uint8_t CallBcdToByte(const uint8_t* number);
uint16_t CallBcdExponentOf(const uint8_t* number);
// 0 for a whole number from 2 to below 10^10 (its 0x40 mark ignored), else 1.
uint8_t CallBcdIsWholeInRange(const uint8_t* number);
// The relation code of first to second; neither is changed.
uint8_t CallBcdCompare(const uint8_t* first, const uint8_t* second);
uint8_t CallCompareOperandCopies(const uint8_t* first, const uint8_t* second);

// The token text a calculation routine reads, and the result record it fills.
inline constexpr unsigned CalcTextBytes = 200;
inline constexpr unsigned CalcResultBytes = 28;

// Runs a calculation routine of the evaluator or the applications on a token text: ER0
// points at a word holding the text's emulated address (which the routine advances as it
// reads), ER2 at the cleared 28-byte result record. `text` is the caller's text from its
// current position to the end of its buffer; a copy made for the call (of at most 200
// bytes) is copied back up to its terminator (all of it when there is none), and `text`
// then starts where the routine stopped reading (never past its end). Returns the
// routine's R0.
uint8_t CallCalcWithText(Routine routine, std::span<uint8_t>& text, uint8_t* result);

// The sexagesimal mark 0x40 dropped from a number whose flag nibble is exactly 0x4; R0 =
// the kind.
uint8_t CallBcdDropFlag(uint8_t* number);

// ---- Converted routines of the result forms -------------------------------------------
// Each takes the routine to run, so that the caller names it in one place.

// The digits of `number` in the current base, written by `routine` (FormatBaseNDigits) as a
// zero-terminated text into `text` (BaseNTextBytes; ends terminated whatever the routine
// wrote); `grouping` is the flag word on the emulated stack during the call.
inline constexpr unsigned BaseNTextBytes = 40;
void CallFormatBaseNDigits(Routine routine, const uint8_t* number, uint8_t* text, uint8_t grouping);

// A group of five numbers whose first holds the value, changed in place by `routine`
// (ExamineNumberForm, ConvertNumberForm or PrepareRootFormResult); its R0.
inline constexpr unsigned NumberGroupBytes = 5 * 14;
uint8_t CallNumberGroupRoutine(Routine routine, uint8_t* group);

// `routine` (PrimeFactorList) on the result `value` (28 bytes, not changed); its R0.
uint8_t CallWithResultValue(Routine routine, const uint8_t* value);

}  // namespace emu
