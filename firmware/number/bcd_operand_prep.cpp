/*
 * Turns compact root forms (flag nibble 0x8) at the operand addresses into plain decimals in place
 * before arithmetic, keeping the result addresses and caller registers intact across the
 * conversion.
 */
#include "firmware/number/bcd_operand_prep.h"

#include "firmware/number/bcd_compare.h"
#include "firmware/number/bcd_operand_transfer.h"
#include "firmware/number/bcd_root_form.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/number/bcd_slot_moves.h"
#include "firmware/number/bcd_work_slot.h"

namespace fw {

namespace {

using emu::Regs;

// The evaluation runs an entry frame of its own, which overwrites both result addresses;
// they are carried across it in XR4.
void UnpackRootAt(const emu::RamU16& pointer) {
  const uint16_t address = pointer;
  uint8_t lead = 0;
  // A byte that does not load, or any form other than the root form, leaves memory and registers
  // untouched.
  if (!LoadByte(address, lead) || BcdFlagNibble(lead) != CompactRootForm) return;
  Regs.SetER(0, address);
  Regs.R[2] = 0;
  BcdRootFormUnpack();
  Regs.SetER(4, BcdResultAddress);
  Regs.SetER(6, BcdResult2Address);
  Regs.R[0] = 0;
  Regs.SetER(2, address);
  BcdRootFormToDecimal();
  BcdResultAddress = Regs.ER(4);
  BcdResult2Address = Regs.ER(6);
}

void PrepareFrame(void (*unpack)()) {
  ReturnSlot frame;
  BcdResultAddress = Regs.ER(0);
  BcdResult2Address = Regs.ER(2);
  // QR8 is saved only around the unpack; ER0 and ER2 are not restored, so the caller gets back the
  // addresses just recorded.
  SavedRegisters qr8(8, 8);
  unpack();
}

}  // namespace

void BcdPrepareOperand() {
  PrepareFrame(BcdUnpackRootOperand);
}

void BcdPrepareOperandPair() {
  PrepareFrame(BcdUnpackRootOperands);
}

void BcdUnpackRootOperand() {
  ReturnSlot frame;
  SavedRegisters qr0(0, 8);
  UnpackRootAt(BcdResultAddress);
}

void BcdUnpackRootOperands() {
  ReturnSlot frame;
  SavedRegisters qr0(0, 8);
  // The second operand is converted first, then the first.
  UnpackRootAt(BcdResult2Address);
  UnpackRootAt(BcdResultAddress);
}

void BcdIsOneDigitWhole() {
  ReturnSlot frame;
  SavedRegisters xr4(4, 4);
  SavedRegisters qr8(8, 8);
  BcdLoadW0();
  // The mark is dropped in W0 alone, not in memory, so a marked digit still counts as one digit in
  // the W1 test.
  if (!SlotW0.IsSpecial()) SlotW0.SetLead(static_cast<uint8_t>(SlotW0.Lead() & ~BcdCarriedFlag));
  BcdMoveW0ToW1();
  BcdIsSingleDigitW1();
}

}  // namespace fw
