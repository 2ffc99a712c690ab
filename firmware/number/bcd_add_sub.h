// Addition and subtraction: one body in eight members on W0 and W1, result in W0.
//
// The body orders the operands by magnitude, keeps a guard digit for a subtraction,
// aligns the smaller operand without rounding, adds or subtracts the 24-digit mantissas
// and normalises. The user-level members also turn a difference in which 19 or more of
// the 24 leading digits cancel into exact zero.
//
// A special W0 is the result unchanged; otherwise a special W1 becomes the result. W1 is
// left as the alignment made it. BcdSignsDiffer, BcdShiftCount, BcdUserSumFlag and
// BcdCancelKeepDigits keep what the run gave them; T0-T2 are preserved.
#pragma once

namespace fw {

void BcdAddWorker();                // W0 + W1, user level
void BcdSubtractWorker();           // W0 - W1, user level
void BcdReverseSubtract();          // W1 - W0, user level
void BcdAddInternal();              // W0 + W1
void BcdSubtractInternal();         // W0 - W1
void BcdReverseSubtractInternal();  // W1 - W0
void BcdIncrement();                // W0 + 1 (W1 := +1 first)
void BcdDecrement();                // W0 - 1 (W1 := -1 first)

// R0 := 1 when |W0| < |W1|, else 0; Z exactly when R0 = 0. Writes BcdSignsDiffer (6 when
// the signs differ, else 0) and then gives W1 the sign of W0. A special operand answers 0
// at once and changes nothing.
void BcdCompareMagnitude();

}  // namespace fw
