#include "firmware/number/bcd_square_root.h"

#include "firmware/number/bcd_operand_transfer.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/number/bcd_work_slot.h"

namespace fw {

namespace {

// Positions after the first at which a root digit is developed.
constexpr unsigned kMoreDigits = 22;
// Where the trial value's 5 starts: position 21, one below the leading root digit.
constexpr unsigned kFirstFive = WidePositionZero + 21;
// On a normalised radicand of decimal digits a root digit's count ends at 9 at the latest.
// A damaged radicand's subtractions need never borrow: its count stops where a nibble ends.
constexpr uint8_t kNibbleCountLimit = 15;

// Positions 16..23 of both, the high word of a mantissa.
bool IsZeroRadicand(const PackedDigits& m, const PackedDigits& five_m) {
  return m.high == 0 && five_m.high == 0;
}

// Subtracts the trial value with the next digit 0, 1, 2 ... from a while it fits; b keeps
// the digit at which it no longer did. On decimal digits the comparison comes first; other
// nibbles take the subtraction and its undoing, as those need not give a back unchanged.
void DevelopRootDigit(PackedDigits& a, PackedDigits& b, unsigned position, bool decimal) {
  for (uint8_t q = 0;; ++q) {
    SetDigit(b, position, q);
    if (q == kNibbleCountLimit) return;
    if (decimal) {
      if (LessPacked(a, b)) return;
      SubtractDecimal<26>(a, b);
    } else if (SubtractPacked<26>(a, b)) {
      AddPacked<26>(a, b);
      return;
    }
  }
}

}  // namespace

void BcdSqrtWorker() {
  ReturnSlot frame;
  if (SlotW0.IsSpecial()) return;
  if (SlotW0.IsNegative()) {
    BcdSetInvalidW0();
    return;
  }
  SlotW1.Clear();
  SlotW3.Clear();
  const uint16_t e_word = SlotW0.ExponentWord();
  SlotW2.SetExponentWord(e_word);

  // 5E, and a := 5M, the 4M on the way kept in W2.
  uint16_t word = e_word;
  for (int i = 0; i < 4; ++i) word = BcdWordAdd(word, e_word);
  const PackedDigits m = SlotW0.ReadPackedMantissa();
  PackedDigits scratch = m;
  AddPacked<24>(scratch, m);
  AddPacked<24>(scratch, scratch);
  SlotW2.WritePackedMantissa(scratch);
  PackedDigits five_m = scratch;
  AddPacked<24>(five_m, m);

  // The word becomes 5e modulo 1000: its units digit is 5 for an odd exponent, 0 for an
  // even one, and its hundreds and tens digits are floor(e/2) + 100 modulo 100.
  if (!IsZeroRadicand(m, five_m)) {
    const unsigned hundreds = (((word >> 8) & 0x0F) + 5) % 10;
    word = static_cast<uint16_t>((hundreds << 8) | (word & 0xFF));
  }
  const bool odd = (word & 0x0F) != 0;
  PackedDigits a = ShiftPackedUp<26>(five_m, WidePositionZero);
  if (!odd) a = ShiftPackedDown<26>(a, 1);  // a = 5M / 10: the even exponent's root mantissa is sqrt(m)
  SlotW2.Bytes()[0] = static_cast<uint8_t>(word >> 4);

  // With r the root digits found so far, b = 10r + 5 and a = 5(n 100^j - r^2) in units of
  // the 5's position: subtracting b, b + 10, b + 20 ... counts the next digit.
  const bool decimal = !HasNonDigit(a);
  PackedDigits b;
  unsigned five = kFirstFive;
  SetDigit(b, five, 5);
  for (unsigned count = kMoreDigits;; --count) {
    DevelopRootDigit(a, b, five + 1, decimal);
    if (count == 0) break;
    SetDigit(b, five, 0);
    SetDigit(b, --five, 5);
    a = ShiftPackedUp<26>(a, 1);
  }
  SlotW0.WritePackedWide(a);
  SlotW3.WritePackedWide(b);
  SlotW0.SetExponentWord(SlotW2.ExponentWord());
  for (unsigned i = 2; i < BcdSlotBytes; ++i) SlotW0.Bytes()[i] = SlotW3.Bytes()[i];
}

}  // namespace fw
