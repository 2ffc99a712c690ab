/*
 * Orders W0 against W1 by their signs and then by the sign of W0 - W1. Two tests are built on that
 * order: |W0| against 10^7, and whether W1 is -1 or a single-digit whole number.
 */
#include "firmware/number/bcd_compare.h"

#include "firmware/number/bcd_add_sub.h"
#include "firmware/number/bcd_const_loaders.h"
#include "firmware/number/bcd_operand_checks.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/number/bcd_slot_moves.h"
#include "firmware/number/bcd_whole_tests.h"
#include "firmware/number/bcd_work_slot.h"

namespace fw {

namespace {

using emu::Regs;

// Lead bytes from here on carry a flag nibble: not comparable.
constexpr uint8_t kFlaggedLead = 0x10;

uint8_t Relation() {
  if (SlotW0.Lead() >= kFlaggedLead || SlotW1.Lead() >= kFlaggedLead) return BcdNotComparable;
  const bool w0_negative = SlotW0.IsNegative();
  const bool w1_negative = SlotW1.IsNegative();
  if (w0_negative != w1_negative) return w0_negative ? BcdLess : BcdGreater;
  if (BcdUserCompareFlag == 0) {
    // W0 is overwritten by the difference, so callers that need W0 keep a copy, as
    // BcdCompareAbsW0With1E7 does through T2.
    BcdSubtractInternal();
  } else {
    BcdSubtractWorker();
  }
  if (SlotW0.Lead() == 0) return BcdEqual;
  return SlotW0.IsNegative() ? BcdLess : BcdGreater;
}

}  // namespace

void BcdCompareW0W1() {
  ReturnSlot frame;
  Regs.R[0] = Relation();
}

void BcdCompareAbsW0With1E7() {
  ReturnSlot frame;
  BcdMoveW0ToT2();
  BcdAbsW0();
  BcdLoadOneW1();
  // Changes byte 0 of the loaded 1 to make it the 10^7 of the comparison.
  SlotW1.Bytes()[0] = 0x07;
  BcdUserCompareFlag = 0;
  BcdCompareW0W1();
  const uint8_t answer = Regs.R[0];
  BcdMoveT2ToW0();
  Regs.R[0] = answer;
}

void BcdIsSingleDigitW1() {
  ReturnSlot frame;
  BcdSwapW0W1();
  uint8_t answer = 0;
  const uint8_t lead = SlotW0.Lead();
  if (lead < 10) {
    BcdTrailingZerosW0();
    // With a lead below 10, 22 trailing zeros leave a single digit. Lead 1 counts only as -1, so
    // +1 answers 0.
    if (Regs.R[0] == 22) {
      const uint16_t word = SlotW0.ExponentWord();
      if (lead == 1) {
        answer = word == 0x0600 ? 1 : 0;
      } else {
        answer = word == 0x0100 ? lead : 0;
      }
    }
  }
  BcdSwapW0W1();
  Regs.R[0] = answer;
}

}  // namespace fw
