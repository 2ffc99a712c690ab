// Σ(expression, lower, upper): the expression added up for x = lower, lower + 1, ... upper.
#include "firmware/statcalc/calculus/whole_number_sum.h"
#include "firmware/eval/scan/calc_value.h"
#include "firmware/eval/scan/scan_expression.h"
#include "firmware/eval/scan/token_reading.h"
#include "firmware/number/bcd_entry_calls.h"
#include "firmware/number/bcd_exact_entries.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/statcalc/calculus/calculus_function_entry.h"
#include "firmware/statcalc/calculus_and_range_functions.h"
#include "firmware/system/display/busy_indicator.h"
#include "firmware/system/errors.h"
#include "runtime/register_file.h"

namespace fw {

namespace {

using emu::Regs;

// A bound's exponent word: the low byte below this means a decimal exponent of at most 9.
constexpr uint8_t kBoundExponentLimit = 0x10;

// Reads Σ's three arguments from the token text. On entry, ER14 marks the expression, which is
// skipped rather than evaluated so it can be re-read on every pass. Lower and upper are then
// evaluated into ER12. Returns 0 or an error number.
uint8_t Sum(const SumFrame& frame) {
  const uint16_t expression = Regs.ER(14);
  uint8_t code = ScanArgument(ScanSkipArgument);
  // A bracket closing the list after the expression or after the lower bound means too few
  // arguments. Any other code that is not a comma is an evaluation error and is passed through
  // unchanged.
  if (code == ArgumentEndsAtBracket) return SyntaxError;
  if (code != ArgumentEndsAtComma) return code;

  code = ScanArgument(ScanEvaluateValue);
  if (code == ArgumentEndsAtBracket) return SyntaxError;
  if (code != ArgumentEndsAtComma) return code;
  CopyNumberAt(frame.lower, Regs.ER(12));
  // Both halves are copied, so lower's imaginary room travels with it and its kind can be checked
  // later.
  CopyNumberAt(static_cast<uint16_t>(frame.lower + BcdBytes), static_cast<uint16_t>(Regs.ER(12) + BcdBytes));

  code = ScanArgument(ScanEvaluateValue);
  if (code < ArgumentEndsAtComma) return code;
  if (code == ArgumentEndsAtComma) PreviousTokenPosition();
  const uint16_t end = Regs.ER(14);

  // Upper is checked first while it still sits at ER12. Lower is then copied back into ER12 and
  // checked the same way. Either bound failing gives MathError for a vector, matrix or complex
  // value, or ArgumentError for a non-whole or too-large value.
  Regs.R[0] = RefuseVector | RefuseMatrix | RefuseComplex;
  CheckOperandKind();
  if (Regs.R[2] != 0) return MathError;
  if (!CheckLoopBound()) return ArgumentError;
  CopyNumberAt(frame.upper, Regs.ER(12));
  CopyNumberAt(Regs.ER(12), frame.lower);
  CopyNumberAt(static_cast<uint16_t>(Regs.ER(12) + BcdBytes), static_cast<uint16_t>(frame.lower + BcdBytes));
  Regs.R[0] = RefuseVector | RefuseMatrix | RefuseComplex;
  CheckOperandKind();
  if (Regs.R[2] != 0) return MathError;
  if (!CheckLoopBound()) return ArgumentError;

  Regs.SetER(0, frame.lower);
  BcdClearFlagNormalize();
  Regs.SetER(0, frame.upper);
  BcdClearFlagNormalize();
  // Equal bounds are allowed and give a single pass.
  if (On(BcdCompare, frame.lower, frame.upper) == BcdGreater) return ArgumentError;

  ShowBusyIndicator();
  WriteNumber(frame.sum, BcdNumber{});
  SetControlVariable(frame.lower);
  const uint16_t one = static_cast<uint16_t>(BcdConstZeroAddress() + BcdBytes);
  // The control variable runs from lower upward, and the test for equality with upper comes before
  // the increment. For example, lower 1 and upper 3 sum x = 1, 2, 3 and then stop. Exact equality
  // is reached because both bounds passed CheckLoopBound.
  for (;;) {
    if (BreakPolled()) {
      // Every early exit after the arguments are read leaves ER14 at `end`, as the normal exit
      // does.
      Regs.SetER(14, end);
      return BreakError;
    }
    code = EvaluateExpressionAt(expression);
    if (code != ArgumentEndsAtComma) return code;
    On(BcdAddExact, frame.sum, Regs.ER(12));
    const uint8_t reduced = On(BcdAdjustKeepFlag, frame.sum);
    if (reduced != 0) {
      Regs.SetER(14, end);
      return reduced;
    }
    if (On(BcdCompare, ControlVariableAddress(), frame.upper) == BcdEqual) break;
    On(BcdAddExact, ControlVariableAddress(), one);
  }
  PutResult(frame.sum);
  Regs.SetER(14, end);
  return 0;
}

}  // namespace

bool CheckLoopBound() {
  Regs.SetER(0, Regs.ER(12));
  // R0 is 0 only for a whole number. Such a value must also have an exponent low byte below
  // kBoundExponentLimit to count as small.
  BcdIsWholeBelow1e23();
  const bool whole = Regs.R[0] == 0;
  const bool small =
      whole && (LeadByte(static_cast<uint16_t>(Regs.ER(12) + BcdExponentLow)) < kBoundExponentLimit);
  // C is the inverse of the return value, for callers that test the flag instead.
  Regs.SetFlag(emu::FlagC, !small);
  return small;
}

void EvalStepLoopFunction() {
  RunCalculusEntry(SumFrameBytes, false, [](const CalculusFrame& room, uint16_t) {
    // The frame has four slots: the sum at slot 0, lower at slot 1 (also using slot 2 for its
    // imaginary part) and upper at slot 3.
    return Sum(SumFrame{room.At(0), room.At(BcdBytes), room.At(3 * BcdBytes)});
  });
}

}  // namespace fw
