// Entries that take fractions apart, build them from whole numbers, and turn a decimal
// into an exact fraction.
#include "firmware/eval/values/number_form.h"
#include "firmware/number/bcd_entry_calls.h"
#include "firmware/number/bcd_entry_protocol.h"
#include "firmware/number/bcd_exact_entries.h"
#include "firmware/number/bcd_fraction_arithmetic.h"
#include "firmware/number/bcd_fraction_form.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_operand_checks.h"
#include "firmware/number/bcd_operand_transfer.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/number/bcd_slot_moves.h"
#include "firmware/number/bcd_whole_tests.h"
#include "firmware/number/bcd_work_slot.h"
#include "firmware/statcalc/simplify_setting.h"

namespace fw {

namespace {

using emu::Regs;

constexpr uint8_t kToDecimal = 3;

constexpr uint8_t kPairFraction = 0;
constexpr uint8_t kPairQuotient = 1;
constexpr uint8_t kPairGcd = 2;

// BcdToFraction's locals: the number-form examination's group of five numbers, whose
// first three are the operand's copy L, then the numerator N and the denominator D.
constexpr unsigned kToFractionLocals = 5 * BcdBytes;

void PartConvertBody(uint8_t code) {
  StandardFrame frame;
  Regs.R[4] = code;
  FractionPartCode = code;
  BcdLoadW0();
  BcdIsOtherFlagW0();
  if (Regs.R[0] != 0) {
    BcdSetInvalidW0();
  } else if (code == kToDecimal) {
    BcdFractionToDecimal();
  } else {
    BcdFractionPart();
  }
  StoreResultAndKind();
}

// Both operands plain, non-zero and whole.
bool WholePairOperands() {
  if (SlotW0.Lead() >= BcdFlaggedLead || SlotW1.Lead() >= BcdFlaggedLead) return false;
  if (SlotW0.Lead() == 0 || SlotW1.Lead() == 0) return false;
  BcdIsIntegerW0();
  if (Regs.R[0] != 0) return false;
  BcdSwapW0W1();
  BcdIsIntegerW0();
  const bool whole = Regs.R[0] == 0;
  BcdSwapW0W1();
  return whole;
}

void WholePairBody(uint8_t code) {
  StandardFrame frame;
  SetFunctionCode(code);
  BcdLoadW0W1();
  if (!WholePairOperands()) {
    BcdSetInvalidW0();
    StoreResultAndKind();
    return;
  }
  if (code != kPairGcd && SlotW1.IsNegative()) {
    // The fraction routines take a positive denominator; a negative one would lose its
    // sign (6 / -8 would read 3/4), so the sign moves to the numerator.
    SlotW1.SetExponentWord(FlipSignOfWord(SlotW1.ExponentWord()));
    SlotW0.SetExponentWord(FlipSignOfWord(SlotW0.ExponentWord()));
  }
  if (code == kPairQuotient) {
    BcdIntDivRem();
    BcdFractionStep();
  } else if (code == kPairGcd) {
    BcdGcd();
    BcdSwapW0W1();
  } else {
    IsSimplifyManual();
    if (Regs.R[0] == 0) {
      BcdReduceFraction();
    } else {
      BcdPackFractionManual();
    }
  }
  StoreResultAndKind();
}

// R0 := 0 when [x] is exact afterwards, else 1; l, n, d the three locals.
uint8_t ToFraction(uint16_t x, uint16_t l, uint16_t n, uint16_t d) {
  On(BcdCopy, l, x);
  uint8_t lead = 0;
  LoadByte(l, lead);
  const uint8_t flag = BcdFlagNibble(lead);
  if (flag == BcdFractionForm || flag == CompactRootForm) return 0;
  if (flag != 0) return 1;
  if (On(ExamineNumberFormFlag, l) == 0) return 1;
  if (On(BcdSignOf, n) == BcdSignZero) return 1;
  On(BcdWholePairQuotient, n, d);
  On(BcdAddExact, l, n);
  LoadByte(l, lead);
  if (BcdFlagNibble(lead) != BcdFractionForm) return 1;
  On(BcdCopy, x, l);
  return 0;
}

}  // namespace

void BcdPartConvert0() {
  PartConvertBody(0);
}
void BcdPartConvert1() {
  PartConvertBody(1);
}
void BcdPartConvert2() {
  PartConvertBody(2);
}
void BcdNormalizeCode3() {
  PartConvertBody(kToDecimal);
}

void BcdWholePairFraction() {
  WholePairBody(kPairFraction);
}
void BcdWholePairQuotient() {
  WholePairBody(kPairQuotient);
}
void BcdWholePairGcd() {
  WholePairBody(kPairGcd);
}

void BcdToFraction() {
  ReturnSlot frame;
  SavedRegisters xr4(4, 4);
  SavedRegisters qr8(8, 8);
  const uint16_t x = Regs.ER(0);
  Regs.SetER(14, Regs.SP);
  FramePush(nullptr, kToFractionLocals);
  const uint16_t l = Regs.SP;
  const uint8_t answer =
      ToFraction(x, l, static_cast<uint16_t>(l + BcdBytes), static_cast<uint16_t>(l + 2 * BcdBytes));
  FramePop(nullptr, kToFractionLocals);
  Regs.R[0] = answer;
  SetByteFlags(answer);
}

// The evaluator's name for the same conditioning.
void BcdEvalPrep() {
  BcdToFraction();
}

}  // namespace fw
