#include "firmware/eval/scan/token_dispatcher.h"

#include <span>

#include "firmware/eval/function_token_table.h"
#include "firmware/eval/matrix/matrix_routing.h"
#include "firmware/eval/matrix_op_table.h"
#include "firmware/eval/scan/calc_value.h"
#include "firmware/eval/scan/eval_stacks.h"
#include "firmware/eval/values/unit_conversion.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_pair_operators.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/errors.h"
#include "firmware/system/modes.h"
#include "firmware/system/text/token_codes.h"
#include "runtime/code_tables.h"

namespace fw {

namespace {

using emu::Regs;

constexpr uint8_t kNoKindCheck = 0xFE;  // not a mask: the token's operand is not checked

constexpr bool IsConversionPrefix(uint8_t prefix) {
  return prefix == 0xFE || prefix == 0xFA;
}

constexpr bool IsTwoOperandToken(uint8_t code) {
  return (code >= 0x80 && code <= 0x82) || (code >= 0x8B && code <= 0x8E) || code == 0x94 ||
         (code >= 0xA0 && code <= 0xAF) || (code >= 0xC8 && code <= 0xCA);
}

// The refusal mask CheckOperandKind applies to the operand of a token (the power token
// chooses its own per pass).
constexpr uint8_t OperandMask(uint8_t code) {
  constexpr uint8_t kNoVector = RefuseVector;
  constexpr uint8_t kPlainOrComplex = RefuseVector | RefuseMatrix;
  constexpr uint8_t kPlainOnly = RefuseVector | RefuseMatrix | RefuseComplex;
  if (code <= 0x69) return AcceptEveryKind;
  if (code == 0x6A || code == 0x6B || code == 0x85 || code == 0x86 || (code >= 0x92 && code <= 0x94) ||
      code == 0xAB)
    return AcceptOnlyReferences;
  if (code == TokenStoredFunctionF || code == TokenStoredFunctionG || code == TokenEquals ||
      code == TokenDivisionWithRemainder || code == TokenFraction ||
      (code >= TokenSuffixExa && code <= TokenSuffixFemto))
    return kPlainOrComplex;
  if (code >= 0xD4 && code <= 0xD6) return kNoVector;
  if (code == 0x8F || code == 0x90 || (code >= 0x97 && code <= 0xA4) || (code >= 0xA6 && code <= 0xA9) ||
      (code >= 0xC0 && code <= 0xC7) || (code >= 0xCB && code <= 0xD3))
    return kNoKindCheck;
  return kPlainOnly;  // 0x6C-0x84, 0x87-0x8E, 0x91, 0xAC-0xBF, 0xCA, 0xD7-0xDC, 0xE8-0xFF
}

// The entry of FunctionTokenTable for a token: token - 0x60, or in complex calculation one
// of the entries 160-170 for the operators that compute on both parts.
uint8_t FunctionTableEntry(uint8_t code) {
  if (MODE_Main == ModeComplex) {
    switch (code) {
      case 0x68:
        return 160;
      case 0x69:
        return 161;
      case 0x74:
        return 162;
      case 0xA6:
      case 0xA7:
      case 0xA8:
      case 0xA9:
        return static_cast<uint8_t>(163 + code - 0xA6);
      case 0xC0:
        return 167;
      case 0xD4:
      case 0xD5:
      case 0xD6:
        return static_cast<uint8_t>(168 + code - 0xD4);
      default:
        break;
    }
  }
  return static_cast<uint8_t>(code + 0xA0);
}

uint8_t Slot0Byte0() {
  uint8_t byte0 = 0;
  LoadByte(Regs.ER(12), byte0);
  return byte0;
}

// CheckOperandKind on slot 0; true when the operand is refused (R2 = 3).
bool RefusedByMask(uint8_t mask) {
  if (mask == kNoKindCheck) return false;
  Regs.R[0] = mask;
  CheckOperandKind();
  return Regs.Flag(emu::FlagC);
}

// The first pass of a two-operand token: the right operand moves to slot 1 and the left
// one comes off the number stack into slot 0. The token waits on the emulated stack.
bool FetchLeftOperand(uint8_t code) {
  const uint8_t token[2] = {code, 0};
  emu::EmuPush(token, 2);
  Regs.SetER(0, static_cast<uint16_t>(Regs.ER(12) + ScanSlot1));
  LoadCalcValue();
  Regs.SetER(2, Regs.ER(12));
  PopNumber();
  emu::EmuPop(nullptr, 2);
  return Regs.R[2] == 0;
}

// Steps 3 and 4: the operand checks, and for a two-operand token the left operand.
// Answers 0 to go on, else the status that ends the dispatch.
uint8_t CheckOperands(uint8_t code) {
  uint8_t pass = 1;
  for (;;) {
    uint8_t mask = OperandMask(code);
    if (code == TokenPower) {
      if (pass == 1) {
        mask = RefuseVector | RefuseMatrix;
      } else {
        if (CalcValueKind(Slot0Byte0()) == CalcKindMatrix) return SyntaxError;
        mask = RefuseVector;
      }
    }
    if (RefusedByMask(mask)) return MathError;
    if (mask == AcceptEveryKind || !IsTwoOperandToken(code)) break;
    if (--pass != 0) break;  // the second pass is done
    if (!FetchLeftOperand(code)) return Regs.R[2];
  }
  Regs.R[5] = pass;
  return 0;
}

// Step 7: the table entry called with the operands of the frame and R6 = MODE_Main; R0 :=
// its status, R1 := MODE_Main afterwards, R6 as it was. The entry index is not handed
// over in R1: R1 is the high byte of ER0, which must hold the operand's address.
void CallEntry(std::span<const emu::Routine> table, uint8_t entry, bool has_second_operand) {
  SavedRegisters r6(6, 1);
  Regs.R[6] = MODE_Main;
  Regs.SetER(0, Regs.ER(12));
  if (has_second_operand)
    Regs.SetER(2, static_cast<uint16_t>(Regs.ER(12) + ScanSlot1));
  else
    Regs.R[2] = 0;  // R3 keeps what it held
  emu::CallSlotAt(static_cast<uint16_t>(emu::CodeTableAddress(table) + 2 * entry));
  Regs.R[1] = Regs.R[6];
}

// The circular functions and their inverses have no second operand: R2 = 0 is their
// angle unit, the current one.
constexpr bool TakesSecondOperand(uint8_t entry) {
  constexpr uint8_t kSineEntry = 23, kInverseTangentEntry = 28;
  return entry < kSineEntry || entry > kInverseTangentEntry;
}

// Step 6, the number path; R0 := the status of the computation.
void ComputeNumber(uint8_t code) {
  if (code >= TokenSuffixExa && code <= TokenSuffixFemto) {
    Regs.R[1] = code;
    Regs.R[0] = MODE_Main;
    ApplyEngineeringSuffix();
    Regs.R[1] = MODE_Main;
    return;
  }
  const uint8_t entry = FunctionTableEntry(code);
  CallEntry(FunctionTokenTable, entry, TakesSecondOperand(entry));
}

// Step 8: a successful numeric result gets the snap of its last digits (both parts in
// complex calculation); references, root forms in complex calculation and (outside it)
// special values stay as they are. R2 := the kind that leaves.
void CleanUpResult() {
  const uint8_t kind = CalcValueKind(Slot0Byte0());
  const bool complex = MODE_Main == ModeComplex;
  Regs.SetER(0, Regs.ER(12));
  // A kind that no routine cleans up leaves with status 0 (not ER0's low byte).
  uint8_t status = 0;
  if (complex ? kind == BcdCarriedMark : kind < CalcKindMatrix) {
    BcdAdjustKeepFlag();
    status = Regs.R[0];
  } else if (complex && kind != CompactRootForm) {
    BcdComplexPartSelect();
    status = Regs.R[0];
  }
  Regs.R[2] = status;
}

// Steps 1 to 8 up to the status; the caller passes it through SuppressPassError.
uint8_t Dispatch() {
  if (IsConversionPrefix(Regs.R[1])) {
    const uint16_t token = Regs.ER(0);
    if (RefusedByMask(RefuseVector | RefuseMatrix | RefuseComplex)) return MathError;
    Regs.SetER(0, token);
    EvalUnitConversion();
    Regs.R[1] = MODE_Main;
  } else {
    const uint8_t code = Regs.R[0] == TokenImplicitMultiply ? TokenMultiply : Regs.R[0];
    if (const uint8_t status = CheckOperands(code); status != 0) return status;
    uint8_t matrix_entry = RouteToNumberPath;
    if (code != TokenOpenBracket) {
      Regs.R[1] = code;
      RouteMatrixOperands();
      if (Regs.R[2] != 0) return Regs.R[2];
      matrix_entry = Regs.R[0];
    }
    if (matrix_entry != RouteToNumberPath) {
      CallEntry(MatrixOpTable, matrix_entry, true);
    } else if (code < TokenOpenBracket) {
      // No entry belongs to a token below 0x60: token + 0xA0 would name a complex-mode
      // entry or one past the table.
      return SyntaxError;
    } else {
      ComputeNumber(code);
    }
  }
  if (Regs.R[0] != 0) return Regs.R[0];
  CleanUpResult();
  return Regs.R[2];
}

}  // namespace

void DispatchToken() {
  ReturnSlot frame;
  Regs.R[2] = Dispatch();
  SuppressPassError();
}

void ApplyEngineeringSuffix() {
  SavedRegisters xr4(4, 4);
  Regs.R[6] = Regs.R[0];
  const uint8_t token = Regs.R[1];
  const int k = token - TokenSuffixExa + (token >= TokenSuffixMilli ? 1 : 0);
  const auto power_of_ten = static_cast<uint16_t>(18 - 3 * k);
  const unsigned parts = Regs.R[6] == ModeComplex ? 2 : 1;
  for (unsigned part = 0; part < parts; ++part) {
    const auto number = static_cast<uint16_t>(Regs.ER(12) + part * ImaginaryPartOffset);
    Regs.SetER(0, number);
    BcdClearFlagNormalize();
    Regs.SetER(0, number);
    Regs.SetER(2, power_of_ten);
    BcdScaleByPowerOfTen();
  }
}

}  // namespace fw
