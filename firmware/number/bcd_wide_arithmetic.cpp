#include "firmware/number/bcd_wide_arithmetic.h"

#include "firmware/number/bcd_work_slot.h"
#include "runtime/register_file.h"

namespace fw {

namespace {

void Combine(const WorkSlot& target, const WorkSlot& operand, bool subtract) {
  WideValue a = target.ReadWide();
  const WideValue b = operand.ReadWide();
  const bool out = subtract ? SubtractDigits(a, b) : AddDigits(a, b);
  target.WriteWide(a);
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
