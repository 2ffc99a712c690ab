#include "firmware/number/bcd_arithmetic_entries.h"

#include "firmware/number/bcd_add_sub.h"
#include "firmware/number/bcd_compare.h"
#include "firmware/number/bcd_divide.h"
#include "firmware/number/bcd_entry_protocol.h"
#include "firmware/number/bcd_fraction_arithmetic.h"
#include "firmware/number/bcd_log_exp.h"
#include "firmware/number/bcd_multiply.h"
#include "firmware/number/bcd_operand_checks.h"
#include "firmware/number/bcd_operand_prep.h"
#include "firmware/number/bcd_operand_transfer.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/number/bcd_slot_moves.h"
#include "firmware/number/bcd_function_workers.h"
#include "firmware/number/bcd_work_slot.h"

namespace fw {

namespace {

using emu::Regs;

// Function codes.
constexpr uint8_t kAddAlt = 4;
constexpr uint8_t kSubAlt = 5;
constexpr uint8_t kMul = 6;
constexpr uint8_t kDiv = 7;
constexpr uint8_t kAddCode = 8;
constexpr uint8_t kSub = 9;
constexpr uint8_t kPermutation = 8;
constexpr uint8_t kCombination = 9;
constexpr uint8_t kLogBase = 0x0A;
constexpr uint8_t kRoot = 0x0E;
constexpr uint8_t kPowerCode = 0x0F;

// The sum of the 0x40 bits that the check cleared from the two operands.
constexpr uint8_t kBothMarked = 2 * BcdCarriedFlag;
constexpr uint8_t kOneMarked = BcdCarriedFlag;

// Returns whether the worker was an addition or a subtraction.
bool DispatchArithmetic(uint8_t code) {
  if (code < kSubAlt) {
    BcdAddInternal();
  } else if (code == kSubAlt) {
    BcdSubtractInternal();
  } else if (code == kMul) {
    BcdMultiplyWorker();
  } else if (code == kAddCode) {
    BcdAddWorker();
  } else if (code == kSub) {
    BcdSubtractWorker();
  } else {
    BcdDivideWorker();  // 7 and anything above 9
  }
  return code <= kSubAlt || code == kAddCode || code == kSub;
}

void ArithmeticBody(uint8_t code) {
  StandardFrame frame;
  SetFunctionCode(code);
  BcdLoadW0W1();
  BcdCheckW0W1();
  if (Regs.R[0] == 1) {
    BcdSetInvalidW0();
  } else {
    FramePush(&Regs.R[1], 1);  // the cleared marks, across the conversion
    ConvertOperandPair();
    const bool additive = DispatchArithmetic(BcdFunctionCode);
    FramePop(&Regs.R[0], 1);
    const bool carried = Regs.R[0] == (additive ? kBothMarked : kOneMarked);
    if (carried) {
      BcdCompareAbsW0With1E7();
      if (Regs.R[0] == BcdLess) SlotW0.SetLead(static_cast<uint8_t>(SlotW0.Lead() | BcdCarriedFlag));
    }
  }
  StoreResultAndKind();
}

void FunctionBody(uint8_t code, bool prepare_root_forms) {
  StandardFrame frame;
  SetFunctionCode(code);
  if (prepare_root_forms) BcdUnpackRootOperands();
  BcdLoadW0W1();
  BcdCheckW0W1();
  if (Regs.R[0] == 1) {
    BcdSetInvalidW0();
  } else {
    ConvertOperandPair();
    const uint8_t stored = BcdFunctionCode;
    if (stored >= kRoot) {
      BcdResultSign = 0;
      // The power takes the exponent in W0 and the base in W1.
      if (stored != kRoot) BcdSwapW0W1();
      BcdPowerRootWorker();
    } else if (stored == kLogBase) {
      BcdLogBaseWorker();
    } else {
      BcdPermCombWorker();
    }
  }
  StoreResultAndKind();
}

// Loads, checks and converts both operands from the result addresses; false when one of
// them is special (W0 is then the error value).
bool LoadPlainOperands() {
  Regs.SetER(0, BcdResultAddress);
  Regs.SetER(2, BcdResult2Address);
  BcdLoadW0W1();
  BcdCheckW0W1();
  if (Regs.R[0] == 1) {
    BcdSetInvalidW0();
    return false;
  }
  ConvertOperandPair();
  return true;
}

}  // namespace

void BcdAdd() {
  ArithmeticBody(kAddCode);
}
void BcdSub() {
  ArithmeticBody(kSub);
}
void BcdAddAlt() {
  ArithmeticBody(kAddAlt);
}
void BcdSubAlt() {
  ArithmeticBody(kSubAlt);
}
void BcdMul() {
  ArithmeticBody(kMul);
}
void BcdDiv() {
  ArithmeticBody(kDiv);
}

void BcdLogBase() {
  FunctionBody(kLogBase, true);
}
void BcdCombination() {
  FunctionBody(kCombination, true);
}
void BcdPermutation() {
  FunctionBody(kPermutation, true);
}
void BcdPairOpF() {
  FunctionBody(kPowerCode, false);
}

void BcdDivKeepSecond() {
  StandardFrame frame;
  BcdUnpackRootOperands();
  if (!LoadPlainOperands()) {
    StoreResultAndKind();
    return;
  }
  BcdDivRemWorker();
  if (Regs.R[0] != 0) {
    // No whole-number division: the plain quotient, and a mark in place of a remainder.
    LoadPlainOperands();
    BcdDivideWorker();
    SlotW1.Set(NoRemainderMark);
  }
  BcdStoreResult2();
  StoreResultAndKind();
}

void BcdDivMod() {
  StandardFrame frame;
  BcdLoadW0W1();
  BcdIntDivRem();
  SlotW1.CopyFrom(SlotW2);
  BcdStoreResult();
  BcdStoreResult2();
  BcdKindOfW0();
}

}  // namespace fw
