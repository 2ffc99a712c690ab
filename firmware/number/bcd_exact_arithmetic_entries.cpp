// The exact arithmetic entries and the exact quotient.
#include "firmware/eval/values/root_form_operations.h"
#include "firmware/number/bcd_compare.h"
#include "firmware/number/bcd_divide.h"
#include "firmware/number/bcd_entry_protocol.h"
#include "firmware/number/bcd_exact_entries.h"
#include "firmware/number/bcd_fraction_arithmetic.h"
#include "firmware/number/bcd_fraction_form.h"
#include "firmware/number/bcd_operand_checks.h"
#include "firmware/number/bcd_operand_transfer.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/number/bcd_slot_moves.h"
#include "firmware/number/bcd_work_slot.h"

namespace fw {

namespace {

using emu::Regs;

constexpr uint8_t kMultiplyCode = 6;
constexpr uint8_t kDivideCode = 7;
constexpr uint8_t kAddCode = 8;
constexpr uint8_t kSubtractCode = 9;

// The sums of the 0x40 bits that the check cleared from the two operands.
constexpr uint8_t kBothMarked = 2 * BcdCarriedFlag;
constexpr uint8_t kOneMarked = BcdCarriedFlag;

// A failed byte load counts as not being a root form.
bool IsRootFormAt(uint16_t address) {
  uint8_t lead = 0;
  return LoadByte(address, lead) && BcdFlagNibble(lead) == CompactRootForm;
}

// Each root-form operator stores its own result and kind, which is why the caller returns before
// StoreResultAndKind. Codes other than 6, 7 and 8 subtract.
void RootFormOperation(uint8_t code) {
  switch (code) {
    case kMultiplyCode:
      return RootFormMultiply();
    case kDivideCode:
      return RootFormDivide();
    case kAddCode:
      return RootFormAdd();
    default:
      return RootFormSubtract();
  }
}

// A marked operand leaves a decimal result; the mark comes back as the plain entries give
// it: on a sum or difference of two marked operands, or a product or quotient of exactly
// one, below 10^7.
void ApplyMarkRule(uint8_t cleared_marks) {
  BcdFractionToDecimal();
  const bool additive = BcdFunctionCode < kMultiplyCode;
  // By this point the dispatcher has turned 8 and 9 into 4 and 5, so additive means a code below
  // 6. A sum of two marked operands keeps the mark and a sum with one does not; a product with one
  // marked operand keeps it and a product of two does not.
  const bool carried = cleared_marks == (additive ? kBothMarked : kOneMarked);
  if (!carried) return;
  BcdCompareAbsW0With1E7();
  if (Regs.R[0] == BcdLess) SlotW0.SetLead(static_cast<uint8_t>(SlotW0.Lead() | BcdCarriedFlag));
}

void ExactArithmeticBody(uint8_t code) {
  StandardFrame frame;
  SetFunctionCode(code);
  if (IsRootFormAt(Regs.ER(0)) || IsRootFormAt(Regs.ER(2))) {
    RootFormOperation(code);
    return;
  }
  BcdLoadW0W1();
  BcdCheckW0W1();
  if (Regs.R[0] == 1) {
    BcdSetInvalidW0();
  } else {
    // R1 holds the cleared marks. They wait on the frame across the dispatcher and come back in
    // R0; zero means neither operand was marked.
    FramePush(&Regs.R[1], 1);
    BcdExactArithmetic();
    FramePop(&Regs.R[0], 1);
    if (Regs.R[0] != 0) ApplyMarkRule(Regs.R[0]);
  }
  StoreResultAndKind();
}

}  // namespace

void BcdAddExact() {
  ExactArithmeticBody(kAddCode);
}
void BcdSubExact() {
  ExactArithmeticBody(kSubtractCode);
}
void BcdMulExact() {
  ExactArithmeticBody(kMultiplyCode);
}
void BcdDivExact() {
  ExactArithmeticBody(kDivideCode);
}

void BcdDivideToFraction() {
  StandardFrame frame;
  SetFunctionCode(kDivideCode);
  BcdLoadW0W1();
  BcdCheckW0W1();
  if (Regs.R[0] == 1) {
    BcdSetInvalidW0();
  } else {
    BcdQuotientAsFraction();
    // A score below FractionKeepPair divides in decimal. Otherwise the quotient a_num x b_den over
    // a_den x b_num is always reduced, whatever the simplification setting.
    if (FractionPartCode < FractionKeepPair) {
      BcdSwapW3W1();
      BcdDivideWorker();
    } else {
      BcdFractionArith();
      BcdReduceFraction();
    }
  }
  StoreResultAndKind();
}

void BcdExactDivCheck() {
  ReturnSlot frame;
  SavedRegisters er4(4, 2);
  // Both leads start as BcdSpecialLead, so a failed load counts as flagged. A flagged first
  // operand sends the call to BcdDivExact without the second lead being read.
  uint8_t first = BcdSpecialLead;
  uint8_t second = BcdSpecialLead;
  LoadByte(Regs.ER(0), first);
  if (first < BcdFlaggedLead) LoadByte(Regs.ER(2), second);
  if (first < BcdFlaggedLead && second < BcdFlaggedLead) {
    BcdDivideToFraction();
  } else {
    BcdDivExact();
  }
}

}  // namespace fw
