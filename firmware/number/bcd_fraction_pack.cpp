// Writing the fraction form, or the decimal value of a fraction that does not fit it.
#include "firmware/number/bcd_add_sub.h"
#include "firmware/number/bcd_divide.h"
#include "firmware/number/bcd_fraction_form.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/number/bcd_slot_stack.h"
#include "firmware/number/bcd_snap_round.h"
#include "firmware/number/bcd_work_slot.h"

namespace fw {

namespace {

// A whole number of exponent e is written with e + 1 digits; the exponent's low byte is
// read as that count. A number below one reads as 100 or more digits: it never fits.
unsigned FieldDigits(const WorkSlot& slot) {
  return FromBcdByte(slot.Bytes()[0]) + 1;
}

void PackAsDecimal(bool has_whole) {
  if (!has_whole) {
    BcdDivideWorker();
    BcdSnapLastDigits();
    return;
  }
  // The division overwrites W2's digits, so the whole part waits on the stack.
  PushSlot(SlotW2);
  BcdDivideWorker();
  PopSlot(SlotW1);
  BcdAddInternal();
  BcdSnapLastDigits();
}

}  // namespace

void BcdPackFraction() {
  ReturnSlot frame;
  if (SlotW0.IsSpecial()) return;
  const bool has_whole = SlotW2.Lead() != 0;
  const unsigned used =
      FieldDigits(SlotW0) + FieldDigits(SlotW1) + 1 + (has_whole ? FieldDigits(SlotW2) + 1 : 0);
  if (used > FractionMaxNibbles) {
    PackAsDecimal(has_whole);
    return;
  }

  Mantissa form{};
  unsigned next = 22;  // the first digit nibble, then downwards
  auto put_field = [&form, &next](const WorkSlot& slot) {
    const Mantissa digits = slot.ReadMantissa();
    for (unsigned i = 0; i < FieldDigits(slot); ++i) form[next--] = digits[22 - i];
  };
  auto put_separator = [&form, &next] { form[next--] = FractionSeparator; };
  if (has_whole) {
    put_field(SlotW2);
    put_separator();
  }
  put_field(SlotW0);
  put_separator();
  put_field(SlotW1);
  form[23] = BcdFractionForm;

  const uint8_t sign = SlotW0.Bytes()[1];
  SlotW0.WriteMantissa(form);
  SlotW0.Bytes()[0] = ToBcdByte(used);
  SlotW0.Bytes()[1] = sign;
}

}  // namespace fw
