// Sign, negation, comparison and flag handling of numbers in memory.
#include "firmware/number/bcd_compare.h"
#include "firmware/number/bcd_exact_entries.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_operand_checks.h"
#include "firmware/number/bcd_operand_prep.h"
#include "firmware/number/bcd_operand_transfer.h"
#include "firmware/number/bcd_root_form.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/number/bcd_snap_round.h"
#include "firmware/number/bcd_work_slot.h"

namespace fw {

namespace {

using emu::Regs;

// A sign byte (the high byte of an exponent word, or a root-form term's sign byte) with 5
// added to its low digit, modulo 10, and its high nibble cleared.
uint8_t FlipSignByte(uint8_t b) {
  return static_cast<uint8_t>(((b & 0x0F) + 5) % 10);
}

uint8_t ClassOfSignDigit(unsigned digit) {
  return digit >= 4 ? BcdSignNegative : BcdSignPositive;
}

// Root-form sign bytes: byte 12 belongs to the second term d*sqrt(e)/f, byte 13 to the
// first term a*sqrt(b)/c and is 0 when there is none. A zero d keeps a sign byte too (0,
// or 5 once negated), which says nothing about the value.
uint8_t RootFormSignClass(uint16_t address) {
  const uint8_t second = SlotW0.Bytes()[0];
  const uint8_t first = SlotW0.Bytes()[1];
  if (first == 0) return ClassOfSignDigit(second);
  if ((second & 0x0F) % 5 == 0) return ClassOfSignDigit(first);
  const unsigned sum = first + second;
  if (sum != 1 + 6) return ClassOfSignDigit(sum);
  // Terms of opposite sign: only the value can tell.
  Regs.SetER(0, address);
  Regs.R[2] = 0;
  BcdRootFormUnpack();
  Regs.R[0] = 0;
  Regs.SetER(2, emu::ROOTCALWORK.Address());
  BcdRootFormToDecimal();
  return ClassOfSignDigit(SlotW0.Bytes()[1]);
}

uint8_t SignClassOfW0(uint16_t address) {
  const uint8_t lead = SlotW0.Lead();
  if (lead == 0) return BcdSignZero;
  const uint8_t flag = BcdFlagNibble(lead);
  if (flag == CompactRootForm) return RootFormSignClass(address);
  if (flag >= 5) return BcdSignUnclassified;
  if (SlotW0.ExponentWord() == 0) return BcdSignZero;
  return ClassOfSignDigit(SlotW0.Bytes()[1]);
}

void CompareWithMode(uint8_t mode) {
  StandardFrame frame;
  BcdUserCompareFlag = mode;
  BcdLoadW0W1();
  BcdIsFlaggedW0();
  const bool w0_flagged = Regs.R[0] != 0;
  BcdIsFlaggedW1();
  if (w0_flagged || Regs.R[0] != 0) {
    Regs.R[0] = BcdNotComparable;
    return;
  }
  BcdCompareW0W1();
}

}  // namespace

void BcdSignOf() {
  StandardFrame frame;
  const uint16_t address = Regs.ER(0);
  BcdLoadW0();
  Regs.R[0] = SignClassOfW0(address);
}

void BcdNegate() {
  StandardFrame frame;
  BcdLoadW0();
  const uint8_t lead = SlotW0.Lead();
  if (lead != 0 && lead < BcdSpecialLead && lead != BcdCarriedFlag) {
    uint8_t* word = SlotW0.Bytes();
    if (BcdFlagNibble(lead) == CompactRootForm) {
      word[0] = FlipSignByte(word[0]);
      if (word[1] != 0) word[1] = FlipSignByte(word[1]);
    } else {
      word[1] = FlipSignByte(word[1]);
    }
    BcdStoreResult();
  }
  BcdKindOfW0();
}

void BcdCompare() {
  CompareWithMode(0);
}

void BcdCompareMode1() {
  CompareWithMode(1);
}

void BcdApplySignOf() {
  StandardFrame frame;
  BcdLoadW0W1();
  if (!SlotW0.IsSpecial()) {
    if (SlotW1.IsSpecial()) {
      BcdSetInvalidW0();
      BcdStoreResult();
    } else if (SlotW1.Lead() == 0) {
      SlotW0.Clear();
      BcdStoreResult();
    } else if (SlotW1.Bytes()[1] >= 5 && SlotW0.Lead() != 0) {
      SlotW0.Bytes()[1] = FlipSignByte(SlotW0.Bytes()[1]);
      BcdStoreResult();
    }
  }
  BcdKindOfW0();
}

void BcdDropFlag() {
  StandardFrame frame;
  BcdLoadW0();
  if ((SlotW0.Lead() & 0xF0) == BcdCarriedFlag) {
    SlotW0.SetLead(static_cast<uint8_t>(SlotW0.Lead() & ~BcdCarriedFlag));
    BcdStoreResult();
  }
  BcdKindOfW0();
}

void BcdAdjustKeepFlag() {
  StandardFrame frame;
  BcdLoadW0();
  const uint8_t flag = BcdFlagNibble(SlotW0.Lead());
  if (flag == 0) {
    BcdSnapLastDigits();
    BcdStoreResult();
  } else if (flag == BcdCarriedMark) {
    SlotW0.SetLead(static_cast<uint8_t>(SlotW0.Lead() & ~BcdCarriedFlag));
    BcdSnapLastDigits();
    BcdCompareAbsW0With1E7();
    if (Regs.R[0] == BcdLess) SlotW0.SetLead(static_cast<uint8_t>(SlotW0.Lead() | BcdCarriedFlag));
    BcdStoreResult();
  }
  BcdKindOfW0();
}

void BcdClearFlagNormalize() {
  ReturnSlot frame;
  SavedRegisters er0_er2(0, 4);
  const uint16_t address = Regs.ER(0);
  BcdPrepareOperand();
  uint8_t lead = 0;
  if (!LoadByte(address, lead) || lead > 0x4F) {
    Regs.SetFlag(emu::FlagZ, false);
    return;
  }
  lead = static_cast<uint8_t>(lead & ~BcdCarriedFlag);
  StoreGroup(address, &lead, 1);
  Regs.SetER(0, address);
  BcdNormalizeCode3();
  Regs.SetFlag(emu::FlagZ, Regs.R[0] == 0);
}

}  // namespace fw
