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

bool IsZeroRadicand(const Mantissa& m, const Mantissa& five_m) {
  for (unsigned p = 16; p < 24; ++p)
    if (m[p] != 0 || five_m[p] != 0) return false;
  return true;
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
  const Mantissa m = SlotW0.ReadMantissa();
  Mantissa scratch = m;
  AddDigits(scratch, m);
  AddDigits(scratch, scratch);
  SlotW2.WriteMantissa(scratch);
  Mantissa five_m = scratch;
  AddDigits(five_m, m);

  // The word becomes 5e modulo 1000: its units digit is 5 for an odd exponent, 0 for an
  // even one, and its hundreds and tens digits are floor(e/2) + 100 modulo 100.
  if (!IsZeroRadicand(m, five_m)) {
    const unsigned hundreds = (((word >> 8) & 0x0F) + 5) % 10;
    word = static_cast<uint16_t>((hundreds << 8) | (word & 0xFF));
  }
  const bool odd = (word & 0x0F) != 0;
  WideValue a{};
  for (unsigned p = 0; p < 24; ++p) a[WidePositionZero + p] = five_m[p];
  if (!odd) ShiftDigitsDown(a, 1);  // a = 5M / 10: the even exponent's root mantissa is sqrt(m)
  SlotW2.Bytes()[0] = static_cast<uint8_t>(word >> 4);

  // With r the root digits found so far, b = 10r + 5 and a = 5(n 100^j - r^2) in units of
  // the 5's position: subtracting b, b + 10, b + 20 ... counts the next digit.
  WideValue b{};
  unsigned five = kFirstFive;
  b[five] = 5;
  for (unsigned count = kMoreDigits;; --count) {
    uint8_t q = 0;
    for (;;) {
      b[five + 1] = q;
      if (SubtractDigits(a, b)) {
        AddDigits(a, b);
        break;
      }
      ++q;
    }
    if (count == 0) break;
    b[five] = 0;
    b[--five] = 5;
    ShiftDigitsUp(a, 1);
  }
  SlotW0.WriteWide(a);
  SlotW3.WriteWide(b);
  SlotW0.SetExponentWord(SlotW2.ExponentWord());
  for (unsigned i = 2; i < BcdSlotBytes; ++i) SlotW0.Bytes()[i] = SlotW3.Bytes()[i];
}

}  // namespace fw
