// The digit-by-digit kernels: logarithm, arctangent, exponential and rotation from one
// template of decimal additions, subtractions and digit shifts on 26-digit wide values.
//
// Byte +0 of W0 holds the step counter c (position k = 99 - c). The extraction phase finds
// one digit per position by repeated subtraction; the recombination phase runs 25 steps
// back over the digits. The results are ordinary normalised numbers with 23 digits. A W0
// whose lead byte is 0xF0 or more is returned at once with nothing changed.
#pragma once

#include <cstdint>

namespace fw {

// W0 = a, W1 = b (a + b <= 0.1), byte +0 of W0 = e with c0 = e - 1 (BCD).
// W1 := log10(1 + (a / b) x 10^-k0); W0 := the low byte of BcdIntExponent as a whole number.
void BcdLogCore();
// W0 = a (y), W1 = b (x), 0 <= a <= b <= 0.01, c0 as for BcdLogCore.
// W0 := atan((a / b) x 10^-k0) in quarter turns.
void BcdAtanCore();
// W0 = a < 0.1, byte +0 = c0 itself; x = 10 a 10^-k0. W0 := 10^x - 1.
void BcdExpCore();
// As BcdExpCore with the angle theta = 10 a 10^-k0 quarter turns: W0 := G cos theta
// (cut after 24 digits) and W1 := G sin theta, G the gain of the rotations.
void BcdSinCosCore();

// W1 := the kernels' denominator 1: the digit 1 in d2 with exponent word 0, so that the
// numerator in W0 is read with its own exponent word.
void LoadKernelOneW1();

// One step's set-up from the counter, BcdKernelMode and BcdKernelPastTable: writes
// BcdKernelShiftCode and, in the table-summing modes, the step constant into W1.
void BcdKernelStepSetup();

// The phases the four entries run in turn; apart only so that the digit register W2 can
// be seen between them.
namespace kernel {
// Entry steps 1-5; false for a special W0. Modes: 0 log, 2 atan, 8 exp, 0x0A sin/cos.
bool Begin(uint8_t extraction_mode, bool counter_from_exponent);
// The extraction phase (skipped for a zero W0): W2 then holds the 25 digits n_k.
void ExtractDigits();
// The transition, the 25 recombination steps and the result.
void RecombineAndAssemble();
}  // namespace kernel

}  // namespace fw
