#include "firmware/number/bcd_operand_checks.h"

#include "firmware/number/bcd_routine_frame.h"
#include "firmware/number/bcd_work_slot.h"

namespace fw {

namespace {

using emu::Regs;

// Clears bit 0x40 of a plain slot's lead byte and gives the bit taken.
uint8_t TakeCarriedFlag(const WorkSlot& slot) {
  const uint8_t bit = slot.Lead() & BcdCarriedFlag;
  // Only a set bit is written back: a lone byte store into the slot's top piece would make
  // the next wide read of that piece wait for it.
  if (bit != 0) slot.SetLead(static_cast<uint8_t>(slot.Lead() & ~BcdCarriedFlag));
  return bit;
}

void IsFlagged(const WorkSlot& slot) {
  ReturnSlot frame;
  AnswerByte(slot.Lead() >= BcdFlaggedLead ? 1 : 0);
}

}  // namespace

void BcdCheckW0() {
  ReturnSlot frame;
  if (SlotW0.IsSpecial()) {
    AnswerByte(1);
    return;
  }
  TakeCarriedFlag(SlotW0);
  AnswerByte(0);
}

void BcdCheckW0W1() {
  ReturnSlot frame;
  Regs.R[1] = 0;
  if (SlotW1.IsSpecial()) {
    AnswerByte(1);
    return;
  }
  Regs.R[1] = TakeCarriedFlag(SlotW1);
  if (SlotW0.IsSpecial()) {
    AnswerByte(1);
    return;
  }
  Regs.R[2] = TakeCarriedFlag(SlotW0);
  Regs.R[1] = static_cast<uint8_t>(Regs.R[1] + Regs.R[2]);
  AnswerByte(0);
}

void BcdIsFlaggedW0() {
  IsFlagged(SlotW0);
}

void BcdIsFlaggedW1() {
  IsFlagged(SlotW1);
}

void BcdIsOtherFlagW0() {
  ReturnSlot frame;
  const uint8_t flag = BcdFlagNibble(SlotW0.Lead());
  AnswerByte(flag == 0 || flag == BcdFractionForm ? 0 : 1);
}

void BcdAbsW0() {
  ReturnSlot frame;
  uint16_t word = SlotW0.ExponentWord();
  if (((word >> 8) & 0x0F) >= 5) {
    word = FlipSignOfWord(word);
    SlotW0.SetExponentWord(word);
  }
  Regs.SetER(0, word);
}

}  // namespace fw
