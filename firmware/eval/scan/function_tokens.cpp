#include "firmware/eval/scan/function_tokens.h"

#include "firmware/eval/scan/calc_value.h"
#include "firmware/eval/scan/eval_stacks.h"
#include "firmware/eval/scan/operator_tokens.h"
#include "firmware/eval/scan/scan_expression.h"
#include "firmware/eval/values/base_n_literal.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/statcalc/calculus_and_range_functions.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/errors.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/text/token_codes.h"
#include "runtime/services.h"

namespace fw {

namespace {

using emu::Regs;

constexpr uint8_t kRunningVariable = 7;        // x, the variable the routines step
// The saved value of x: real and imaginary part.
constexpr unsigned kSavedVariableBytes = 28;

bool EquationContext() {
  return (StateDisp & DispEquationBit) != 0;
}

uint8_t PrefixFunction(uint16_t token) {
  const bool two_part = token == TokenPolar || token == TokenRectangular;
  if (EquationContext()) {
    if (token == TokenRandomInteger || token == TokenRandomIntegerSecondArgument || two_part)
      return SyntaxError;
  } else if ((Regs.R[6] == 1 || Regs.R[6] == 0xFF) && two_part) {
    return SyntaxError;
  }
  if (Regs.R[7] >= 3) {
    if (token == TokenNegativeSign) return SyntaxError;
    InsertImplicitMultiply();
    if (Regs.R[2] != 0) return Regs.R[2];
  }
  if (token >= TokenBinaryPrefix && token <= TokenHexadecimalPrefix) {
    Regs.R[0] = static_cast<uint8_t>(token);
    ScanBaseNLiteral();
    // The base-N reader writes only the real part.
    if (Regs.R[2] == 0 && MODE_Main == ModeComplex) {
      Regs.SetER(0, static_cast<uint16_t>(Regs.ER(12) + ImaginaryPartOffset));
      Regs.R[2] = 0;
      BcdSetSmallInt();
      Regs.R[2] = 0;
    }
    return Regs.R[2];
  }
  Regs.SetER(0, token);
  PushFunction();
  Regs.R[7] = 1;
  return Regs.R[2];
}

// Runs the routine of a special function with x saved before and put back after, whatever
// the routine did to it or how it ended. R2 := the routine's answer.
uint8_t RunKeepingVariable(emu::Routine routine) {
  Regs.SP = static_cast<uint16_t>(Regs.SP - kSavedVariableBytes);
  const uint16_t saved = Regs.SP;
  Regs.R[0] = kRunningVariable;
  Regs.SetER(2, saved);
  emu::SvcLoadAnswerValue();
  if (routine != nullptr) routine();
  const uint8_t status = routine != nullptr ? Regs.R[2] : 0;
  Regs.R[0] = kRunningVariable;
  Regs.SetER(2, saved);
  emu::SvcStoreAnswerPair();
  Regs.SP = static_cast<uint16_t>(Regs.SP + kSavedVariableBytes);
  return status;
}

uint8_t SpecialFunction(uint16_t token) {
  // "Π(" has no routine and the codes after "Sum(" have none either: computing nothing
  // would leave a stale value as the operand, or a bracket that no ")" closes.
  // No routine computes Π(.
  if (token == TokenProduct || token < TokenSummation || token > TokenRangeSum) return SyntaxError;
  if (token != TokenIntegral && token != TokenDerivative && EquationContext()) return SyntaxError;
  if (Regs.R[6] != 0) return SyntaxError;
  const bool variable_saved = token < TokenProduct;
  if (variable_saved &&
      (Regs.SP < emu::StackFloor || unsigned{Regs.SP} - emu::StackFloor < kSavedVariableBytes))
    return MemoryError;
  if (Regs.R[7] >= 3) {
    InsertImplicitMultiply();
    if (Regs.R[2] != 0) return Regs.R[2];
  }
  Regs.SetER(0, token);
  PushFunction();
  if (Regs.R[2] != 0) {
    Regs.R[7] = 1;
    return Regs.R[2];
  }
  const emu::Routine routine = SpecialFunctionRoutines[token - TokenSummation];
  uint8_t status = 0;
  if (variable_saved) {
    status = RunKeepingVariable(routine);
    Regs.R[6] = 0;
  } else {
    routine();
    status = Regs.R[2];
  }
  Regs.R[7] = 4;
  --Regs.R[10];
  return status;
}

}  // namespace

std::array<emu::Routine, SpecialFunctionCount> SpecialFunctionRoutines = {
    EvalStepLoopFunction, IntegrateGaussKronrod, EvalNumericDerivative, nullptr,
    SheetRangeSum,        SheetRangeSum,         SheetRangeSum,         SheetRangeSum,
    SheetRangeMin,        SheetRangeMax,         SheetRangeMean,        SheetRangeSum};

void ScanPrefixFunctionToken() {
  Regs.R[2] = PrefixFunction(Regs.ER(0));
}

void ScanSpecialFunctionToken() {
  ReturnSlot frame;
  Regs.R[2] = SpecialFunction(Regs.ER(0));
}

}  // namespace fw
