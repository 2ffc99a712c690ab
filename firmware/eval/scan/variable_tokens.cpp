// The scanner's handler of the variable tokens: recall, store, and the target of an
// assignment ("A=5+1" with the assignment context on).
#include "firmware/eval/cells/cell_references.h"
#include "firmware/eval/scan/calc_value.h"
#include "firmware/eval/scan/operand_tokens.h"
#include "firmware/eval/scan/operator_tokens.h"
#include "firmware/eval/scan/precedence.h"
#include "firmware/eval/scan/token_reading.h"
#include "firmware/eval/scan/variable_recall.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/errors.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/text/token_codes.h"
#include "runtime/emu_memory.h"
#include "runtime/ram_areas.h"
#include "runtime/register_file.h"
#include "runtime/services.h"

namespace fw {

namespace {

using emu::Regs;
constexpr uint8_t kStoreRequest = 0x10;

// The solver of the equation application lets its own variable hold a complex value.
constexpr uint8_t kSolverSub = 8;
constexpr uint8_t kSolverStateDispSub = 4;

bool IsSolveVariable(uint16_t token) {
  if (MODE_Main != ModeEquation || MODE_sub != kSolverSub || StateDisp != DispSolver ||
      StateDispSub != kSolverStateDispSub)
    return false;
  const uint8_t* solve = emu::EmuHostAddress(emu::SOLVE_VAL_NO.Address());
  return solve != nullptr && *solve == token;
}

uint8_t ByteAt(uint16_t address) {
  const uint8_t* host = emu::EmuHostAddress(address);
  return host != nullptr ? *host : 0;
}

// Step 3: "=" directly after the variable at the start of an assignment records the
// variable. Answers true when the handler is done (R2 set).
bool TakeAssignmentTarget(uint16_t token) {
  if ((StateDisp & DispAssignmentBit) == 0 || Regs.R[7] != 0 || token == TokenAns || token == TokenPreAns)
    return false;
  FetchToken();
  if (Regs.ER(0) != TokenEquals) {
    PreviousTokenPosition();
    Regs.SetER(0, token);
    return false;
  }
  Regs.SetER(0, token);
  if (Sikisyori2 != 0 || token == TokenTheta) {
    Regs.R[2] = SyntaxError;
    return true;
  }
  Sikisyori2 = static_cast<uint8_t>(token);
  Regs.R[2] = 0;
  return true;
}

uint8_t VariableToken(uint16_t token, bool store) {
  if (MODE_Main == ModeSpreadsheet && gRclStrSW == 0 && !store) {
    HandleCellReference();
    if (Regs.R[0] != 0) return Regs.R[2];
    Regs.SetER(0, token);
  }
  if (token == TokenCellAbsoluteMark || token > TokenTheta) return SyntaxError;
  if (!store && TakeAssignmentTarget(token)) return Regs.R[2];
  if (store && token == TokenTheta) return SyntaxError;  // θ is recalled only: it has no slot
  if (Regs.R[7] >= 3) {
    InsertImplicitMultiply();
    if (Regs.R[2] != 0) return Regs.R[2];
  }
  const auto slot = static_cast<uint8_t>(token - TokenAns);  // Ans's slot first, then A to z
  const uint16_t value = Regs.ER(12);
  const bool complex = MODE_Main == ModeComplex;
  if (store) {
    // Outside complex calculation the second half of the slot holds whatever an earlier
    // computation left there: the variable gets a zero imaginary part.
    if (!complex) {
      const uint8_t zero[BcdBytes] = {};
      emu::EmuStore(static_cast<uint16_t>(value + ImaginaryPartOffset), zero, BcdBytes);
    }
    Regs.R[0] = slot;
    Regs.SetER(2, value);
    emu::SvcStoreAnswerValue();
  } else {
    Regs.R[0] = slot;
    Regs.SetER(2, value);
    RecallVariableForEval();
    if (Regs.R[0] != 0) return Regs.R[0];
    if (!complex && !IsSolveVariable(token) &&
        ByteAt(static_cast<uint16_t>(value + ImaginaryPartOffset)) != 0) {
      Regs.R[2] = MathError;
      SuppressPassError();
      return Regs.R[2];
    }
  }
  Regs.R[7] = 4;
  return 0;
}

}  // namespace

void HandleVariableToken() {
  const uint16_t token = Regs.ER(0);
  const bool store = Regs.R[2] == kStoreRequest;
  Regs.R[2] = VariableToken(token, store);
}

}  // namespace fw
