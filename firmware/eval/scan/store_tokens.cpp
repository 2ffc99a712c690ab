// The store commands: "→A" ... "→z", "→Ans", "M+" and "M-" at the end of an expression.
#include "firmware/eval/evaluator_token_kind.h"
#include "firmware/eval/scan/calc_value.h"
#include "firmware/eval/scan/eval_stacks.h"
#include "firmware/eval/scan/operand_tokens.h"
#include "firmware/eval/scan/precedence.h"
#include "firmware/eval/scan/token_dispatcher.h"
#include "firmware/eval/scan/token_reading.h"
#include "firmware/eval/scan/variable_recall.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/errors.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/text/token_codes.h"
#include "runtime/emu_memory.h"
#include "runtime/register_file.h"

namespace fw {

namespace {

using emu::Regs;
constexpr uint8_t kStoreRequest = 0x10;
constexpr uint8_t kExpressionEnd = 0xFF;

constexpr uint8_t kMemoryAdd = 0x1A;
constexpr uint8_t kLastStoreCommand = 0x1B;
constexpr uint8_t kStoreToVariable = 0x30;  // second byte + this = the variable token
constexpr uint8_t kToOperator = 0x8C;       // second byte + this = "+" or "-"
constexpr uint16_t kBottomMark = 0x00FF;
constexpr uint8_t kAnswerSlot = 0;

// The answer memory onto the number stack as a left operand. The value is read into a
// frame of the emulated stack first, so that a full number stack refuses it instead of
// taking more than its room.
uint8_t PushAnswerMemory() {
  uint8_t value[CalcValuePairBytes] = {};
  if (emu::EmuPush(value, sizeof value) == 0) return StackError;
  const uint16_t place = Regs.SP;
  Regs.R[0] = kAnswerSlot;
  Regs.SetER(2, place);
  RecallVariableForEval();
  uint8_t status = Regs.R[0];
  if (status == 0) {
    Regs.SetER(2, place);
    PushNumber();
    status = Regs.R[2];
  }
  emu::EmuPop(nullptr, sizeof value);
  return status;
}

uint8_t Store(uint16_t token, bool checked) {
  const auto command = static_cast<uint8_t>(token);
  if (checked && (StateDisp & DispEntryRowsBit) != 0) return SyntaxError;
  if (command > kLastStoreCommand) return SyntaxError;
  if (Regs.R[7] < 3) return SyntaxError;
  FetchToken();
  const bool at_end = Regs.R[2] == KindExpressionEnd;
  PreviousTokenPosition();
  if (!at_end) return SyntaxError;
  ReduceAll();
  if (Regs.R[2] != 0) return Regs.R[2];
  if (Regs.R[6] != 0) {
    PreviousTokenPosition();
    return kExpressionEnd;
  }
  Regs.R[0] = RefuseVector | RefuseMatrix;
  CheckOperandKind();
  if (Regs.R[2] != 0) return SyntaxError;
  Regs.SetER(0, kBottomMark);
  PushFunction();
  Regs.R[10] = 0;
  const bool memory = command >= kMemoryAdd;
  uint16_t target = static_cast<uint16_t>(command + kStoreToVariable);
  if (memory) {
    if (const uint8_t status = PushAnswerMemory(); status != 0) return status;
    Regs.SetER(0, static_cast<uint16_t>(command + kToOperator));
    Regs.R[1] = 0;
    DispatchToken();
    if (Regs.R[2] != 0) return Regs.R[2];
    target = TokenAns;
  }
  SkipToken();
  Regs.SetER(0, target);
  Regs.R[2] = kStoreRequest;
  Regs.R[7] = 1;
  HandleVariableToken();
  if (Regs.R[2] != 0) return Regs.R[2];
  if (memory) {
    Regs.SetER(0, static_cast<uint16_t>(Regs.ER(12) + ScanSlot1));
    StoreCalcValue();
  }
  return kExpressionEnd;
}

}  // namespace

void ScanStoreToken() {
  Regs.R[2] = Store(Regs.ER(0), true);
}

void ScanStoreTokenUnchecked() {
  Regs.R[2] = Store(Regs.ER(0), false);
}

}  // namespace fw
