// The sexagesimal mark: up to three numbers joined into degrees, minutes and seconds.
#include "firmware/eval/evaluator_token_kind.h"
#include "firmware/eval/scan/calc_value.h"
#include "firmware/eval/scan/eval_stacks.h"
#include "firmware/eval/scan/operator_tokens.h"
#include "firmware/eval/scan/postfix_commands.h"
#include "firmware/eval/scan/precedence.h"
#include "firmware/eval/scan/token_reading.h"
#include "firmware/number/bcd_exact_entries.h"
#include "firmware/number/bcd_number.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/system/errors.h"
#include "firmware/system/text/token_codes.h"
#include "runtime/emu_memory.h"
#include "runtime/register_file.h"

namespace fw {

namespace {

using emu::Regs;
// Bit of byte 0 that marks a finished entry as sexagesimal; Complete sets it only on a result
// below 10^7.
constexpr uint8_t kSexagesimalFlag = 0x40;
// At most three numbers: degrees, minutes and seconds. ThirdPartDone refuses a fourth.
constexpr uint8_t kMostParts = 3;

uint16_t Slot(uint16_t offset) {
  return static_cast<uint16_t>(Regs.ER(12) + offset);
}

// Entry `index` of the function stack, read as two bytes with the low byte first.
uint16_t FunctionEntry(uint8_t index) {
  uint8_t token[2] = {0, 0};
  LoadGroup(static_cast<uint16_t>(FunctionStackAddress + 2 * index), token, 2);
  return static_cast<uint16_t>(token[1] << 8 | token[0]);
}

// True when the function stack is not empty and its top entry is the sexagesimal mark.
bool MarkOnTop() {
  return Regs.R[10] != 0 && FunctionEntry(static_cast<uint8_t>(Regs.R[10] - 1)) == TokenSexagesimalMark;
}

void Put(uint16_t address, const BcdNumber& number) {
  emu::EmuStore(address, number.data(), BcdBytes);
}

void ClearFlagOfCurrent() {
  Regs.SetER(0, Regs.ER(12));
  BcdClearFlagNormalize();
}

// current := current / divisor + accumulator; accumulator := current; current := the part
// before it, from the number stack.
void FoldPart(const BcdNumber& divisor, bool add_accumulator) {
  Put(Slot(ScanSlot1), divisor);
  ClearFlagOfCurrent();
  Regs.SetER(0, Regs.ER(12));
  Regs.SetER(2, Slot(ScanSlot1));
  BcdDivExact();
  if (add_accumulator) {
    Regs.SetER(0, Regs.ER(12));
    Regs.SetER(2, Slot(ScanSlot2));
    BcdAddExact();
  }
  Regs.SetER(0, Regs.ER(12));
  Regs.SetER(2, Slot(ScanSlot2));
  CopyCalcValue();
  Regs.SetER(2, Regs.ER(12));
  // Slot 0 takes the part that was pushed before it, so the next fold or the final addition works
  // on that part.
  PopNumber();
}

// Folds the parts from the top of the stacks down. For 1°30°36°, the number stack holds 1 and 30
// under two marks, with 36 in slot 0. The steps are 36/3600 = 0.01, then 30/60 + 0.01 = 0.51, then
// 1 + 0.51 = 1.51.
uint8_t Complete() {
  // The accumulator in slot 2 starts at zero, so a lone number such as 5° gets 5 + 0.
  Put(Slot(ScanSlot2), BcdNumber{});
  if (MarkOnTop()) {
    Regs.R[10] = static_cast<uint8_t>(Regs.R[10] - 1);
    if (MarkOnTop()) {
      Regs.R[10] = static_cast<uint8_t>(Regs.R[10] - 1);
      FoldPart(BcdLiteral("3600"), false);
    }
    FoldPart(BcdLiteral("60"), true);
  }
  // Slot 0 now holds the first number, and the folded rest is added to it.
  ClearFlagOfCurrent();
  Regs.SetER(0, Regs.ER(12));
  Regs.SetER(2, Slot(ScanSlot2));
  BcdAddExact();
  // A failing addition or adjustment returns its status, and the flag is never set.
  if (Regs.R[0] != 0) return Regs.R[0];
  Regs.SetER(0, Regs.ER(12));
  BcdAdjustKeepFlag();
  if (Regs.R[0] != 0) return Regs.R[0];
  // Below 10^7: an exponent word with the high byte 0 or 5 (below 1), or an exponent of 0 to 6.
  uint8_t value[BcdBytes] = {};
  LoadGroup(Regs.ER(12), value, BcdBytes);
  const uint8_t high = value[BcdExponentHigh];
  if (high == 0x00 || high == 0x05 || value[BcdExponentLow] < 7) {
    value[0] = static_cast<uint8_t>(value[0] | kSexagesimalFlag);
    // Only byte 0 is written back; the adjusted number keeps its other bytes.
    emu::EmuStore(Regs.ER(12), value, 1);
  }
  return 0;
}

// True when the top two function-stack entries are marks. Two numbers are already pushed, so a
// digit after this mark would start a fourth part.
bool ThirdPartDone() {
  const uint8_t depth = Regs.R[10];
  return depth >= kMostParts - 1 && FunctionEntry(static_cast<uint8_t>(depth - 1)) == TokenSexagesimalMark &&
         FunctionEntry(static_cast<uint8_t>(depth - 2)) == TokenSexagesimalMark;
}

uint8_t Mark() {
  // A mark straight after a finished entry is refused.
  if (Regs.R[7] == 3) return SyntaxError;
  Regs.R[0] = RefuseVector | RefuseMatrix | RefuseComplex;
  CheckOperandKind();
  if (Regs.R[2] != 0) return MathError;
  // The token after the mark is read and then stepped back over, so the scan goes on at it. Only
  // its code and class are kept.
  FetchToken();
  const uint16_t next = Regs.ER(0);
  const uint8_t next_kind = Regs.R[2];
  PreviousTokenPosition();
  // A digit next means more parts follow. The current number waits on the number stack under a
  // mark, and R7 = 1 lets a number start.
  if (next_kind == KindNumberCharacter) {
    if (ThirdPartDone()) {
      // The pointer is moved past the offending token before the error.
      SkipToken();
      return SyntaxError;
    }
    Regs.SetER(2, Regs.ER(12));
    PushNumber();
    if (Regs.R[2] != 0) return Regs.R[2];
    Regs.SetER(0, TokenSexagesimalMark);
    PushFunction();
    Regs.R[7] = 1;
    return Regs.R[2];
  }
  if (next == TokenNegativeSign) {
    SkipToken();
    return SyntaxError;
  }
  CompleteSexagesimalEntry();
  if (Regs.R[2] != 0) return Regs.R[2];
  // With an empty function stack, its entry 0 is overwritten with the mark while the depth stays
  // 0.
  if (Regs.R[10] == 0) {
    const uint8_t bottom[2] = {static_cast<uint8_t>(TokenSexagesimalMark), 0};
    emu::EmuStore(FunctionStackAddress, bottom, 2);
  }
  // R7 = 3 makes a further mark a syntax error.
  Regs.R[7] = 3;
  // A function, variable, constant or matrix name right after the entry multiplies it, as in
  // 1°30°A. The state is then left as after an infix operator.
  const bool starts_operand = next_kind == KindSpecialFunction || next_kind == KindPrefixFunction ||
                              next_kind == KindVariable || next_kind == KindConstant ||
                              next_kind == KindMatrixName;
  if (!starts_operand) return 0;
  Regs.SetER(0, next);
  InsertImplicitMultiply();
  Regs.R[7] = 2;
  return Regs.R[2];
}

}  // namespace

void CompleteSexagesimalEntry() {
  // The status reaches the caller in R2 after SuppressPassError has seen it.
  ReturnSlot frame;
  Regs.R[2] = Complete();
  SuppressPassError();
}

void ScanSexagesimalMark() {
  Regs.R[2] = Mark();
}

}  // namespace fw
