// Reading the fraction form: the separator scan, the fields, the numerator/denominator pair
// or the decimal value, and single fields.
#include "firmware/number/bcd_add_sub.h"
#include "firmware/number/bcd_const_loaders.h"
#include "firmware/number/bcd_digit_shifts.h"
#include "firmware/number/bcd_divide.h"
#include "firmware/number/bcd_fraction_form.h"
#include "firmware/number/bcd_multiply.h"
#include "firmware/number/bcd_normalise.h"
#include "firmware/number/bcd_operand_transfer.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/number/bcd_slot_moves.h"
#include "firmware/number/bcd_snap_round.h"
#include "firmware/number/bcd_work_slot.h"

namespace fw {

namespace {

using emu::Regs;

// The fields as digit groups with their lowest digit at position 0.
struct FractionFields {
  Mantissa whole{};
  Mantissa numerator{};
  Mantissa denominator{};
  bool has_whole = false;
};

// The used-nibble count of byte +0 as a plain count, converted from BCD the way the
// firmware does (0x10-0x19 less 6, 0x20 and more less 12) and held to the 23 nibbles
// there are, so that a corrupt count cannot shift past the slot.
unsigned UsedNibbles(uint8_t count) {
  const unsigned p = count < 0x10 ? count : count < 0x20 ? count - 6u : count - 12u;
  return p > 23 ? 23 : p;
}

// The digits below position `separator` - 1 (the separator counted from 1).
Mantissa BelowSeparator(const Mantissa& m, unsigned separator) {
  Mantissa field{};
  for (unsigned k = 0; k + 1 < separator; ++k) field[k] = m[k];
  return field;
}

// Moves the used nibbles of the fraction in W0 to the bottom of W3 and splits them at the
// separators, scanning from the denominator up. False for a form without any separator.
bool ReadFields(FractionFields& fields) {
  SlotW3.CopyFrom(SlotW0);
  SlotW3.SetLead(SlotW3.Lead() & 0x0F);
  BcdShiftCount = static_cast<uint8_t>(23 - UsedNibbles(SlotW0.Bytes()[0]));
  BcdAlignOperandW3();

  BcdFindSeparatorW3();
  const unsigned s = Regs.R[0];
  if (s == 0) return false;
  fields.denominator = BelowSeparator(SlotW3.ReadMantissa(), s);

  BcdShiftCount = static_cast<uint8_t>(s);
  BcdAlignOperandW3();
  SlotW3.SetExponentWord(0);
  BcdFindSeparatorW3();
  const unsigned s2 = Regs.R[0];
  const Mantissa rest = SlotW3.ReadMantissa();
  if (s2 == 0) {
    fields.numerator = rest;
    return true;
  }
  fields.has_whole = true;
  fields.numerator = BelowSeparator(rest, s2);
  Mantissa whole = rest;
  ShiftDigitsDown(whole, s2);
  fields.whole = whole;
  return true;
}

// W0 := the digits as a whole number with the sign of the sign byte: placed at the bottom
// of the mantissa with exponent 22 and normalised.
void WholeIntoW0(const Mantissa& digits, uint8_t sign_byte) {
  SlotW0.WriteMantissa(digits);
  SlotW0.SetExponentWord(static_cast<uint16_t>(sign_byte << 8 | 0x22));
  BcdNormalise();
}

}  // namespace

void BcdFindSeparatorW3() {
  const uint8_t* bytes = SlotW3.Bytes();
  unsigned count = 0;
  bool found = false;
  for (unsigned i = 2; i < BcdSlotBytes && !found; ++i) {
    ++count;
    found = (bytes[i] & 0x0F) == FractionSeparator;
    if (found) break;
    ++count;
    found = (bytes[i] >> 4) >= FractionSeparator;
  }
  Regs.R[0] = static_cast<uint8_t>(found && count < 23 ? count : 0);
  SetByteFlags(Regs.R[0]);
}

void BcdUnpackFraction() {
  ReturnSlot frame;
  const uint8_t flag = BcdFlagNibble(SlotW0.Lead());
  if (flag == 0) {
    BcdLoadOneW1();
    return;
  }
  FractionFields fields;
  if (flag != BcdFractionForm || !ReadFields(fields)) {
    BcdSetInvalidW0();
    return;
  }
  const uint8_t sign = SlotW0.Bytes()[1];
  WholeIntoW0(fields.denominator, FractionSignPositive);
  BcdMoveW0ToW1();
  WholeIntoW0(fields.numerator, sign);
  if (fields.has_whole) {
    // W x D + N; the numerator waits in W3 and changes places with D around the addition,
    // whose alignment would otherwise shift D.
    BcdMoveW0ToW3();
    WholeIntoW0(fields.whole, sign);
    BcdMultiplyWorker();
    BcdSwapW3W1();
    BcdAddInternal();
    BcdSwapW3W1();
  }
  if (FractionPartCode >= FractionKeepPair) return;
  BcdDivideWorker();
  BcdSnapLastDigits();
  BcdLoadOneW1();
}

void BcdFractionToDecimal() {
  ReturnSlot frame;
  FractionPartCode = 0;
  BcdUnpackFraction();
}

void BcdFractionPart() {
  ReturnSlot frame;
  if (BcdFlagNibble(SlotW0.Lead()) != BcdFractionForm) return;
  FractionFields fields;
  if (!ReadFields(fields)) {
    BcdSetInvalidW0();
    return;
  }
  const uint8_t sign = SlotW0.Bytes()[1];
  switch (FractionPartCode) {
    case 0:
      if (fields.has_whole) {
        WholeIntoW0(fields.whole, sign);
      } else {
        SlotW0.Clear();
      }
      break;
    case 1:
      WholeIntoW0(fields.numerator, sign);
      break;
    case 2:
      WholeIntoW0(fields.denominator, FractionSignPositive);
      break;
    default:
      WholeIntoW0(fields.has_whole ? fields.whole : fields.numerator, sign);
      break;
  }
}

}  // namespace fw
