/*
 * Each wide add or subtract reads the target and operand slots as packed 26-digit values, combines
 * them in the target, writes the target back and leaves the decimal carry or borrow in C. The
 * operand slot is only read.
 */
#include "firmware/number/bcd_wide_arithmetic.h"

#include "firmware/number/bcd_work_slot.h"
#include "runtime/register_file.h"

namespace fw {

namespace {

void Combine(const WorkSlot& target, const WorkSlot& operand, bool subtract) {
  PackedDigits a = target.ReadPackedWide();
  const PackedDigits b = operand.ReadPackedWide();
  const bool out = subtract ? SubtractPacked<26>(a, b) : AddPacked<26>(a, b);
  target.WritePackedWide(a);
  emu::Regs.SetFlag(emu::FlagC, out);
}

}  // namespace

void BcdWideSubW0W1() {
  Combine(SlotW0, SlotW1, true);
}
void BcdWideAddW0W1() {
  Combine(SlotW0, SlotW1, false);
}
void BcdWideSubW1W3() {
  Combine(SlotW1, SlotW3, true);
}
void BcdWideAddW1W3() {
  Combine(SlotW1, SlotW3, false);
}

}  // namespace fw
