// Numbers built from and taken apart into bytes, exponents and fixed constants.
#include "firmware/number/bcd_byte_convert.h"
#include "firmware/number/bcd_const_loaders.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_operand_transfer.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/number/bcd_work_slot.h"

namespace fw {

namespace {

using emu::Regs;

// The BCD form of a byte, through BcdByteToBcd.
uint16_t ByteAsBcd(uint8_t value) {
  Regs.R[0] = value;
  BcdByteToBcd();
  return Regs.ER(0);
}

}  // namespace

void BcdFromByte() {
  StandardFrame frame;
  const uint8_t value = Regs.R[2];
  SlotW0.Clear();
  if (value != 0) {
    const uint16_t bcd = ByteAsBcd(value);
    const Digits<4> d = WordDigits(bcd);  // [0] units, [1] tens, [2] hundreds
    const unsigned exponent = value >= 100 ? 2 : value >= 10 ? 1 : 0;
    Mantissa m{};
    for (unsigned k = 0; k <= exponent; ++k) m[22 - k] = d[exponent - k];
    SlotW0.WriteMantissa(m);
    SlotW0.SetExponentWord(static_cast<uint16_t>(0x0100 + exponent));
  }
  BcdStoreResult();
}

void BcdToByte() {
  StandardFrame frame;
  BcdLoadW0();
  const uint8_t exponent_byte = SlotW0.Bytes()[0];
  if (SlotW0.Lead() >= BcdFlaggedLead || SlotW0.Bytes()[1] != 0x01 || exponent_byte >= 0x03) {
    Regs.R[0] = 0;
    return;
  }
  // The whole part: the leading one, two or three digits.
  const Mantissa m = SlotW0.ReadMantissa();
  uint16_t whole = 0;
  for (unsigned k = 0; k <= exponent_byte; ++k) whole = static_cast<uint16_t>(whole << 4 | m[22 - k]);
  Regs.SetER(0, whole);
  BcdBcdToByte();
}

void BcdExponentOf() {
  StandardFrame frame;
  BcdLoadW0();
  if (SlotW0.Lead() >= BcdFlaggedLead) {
    Regs.SetER(0, 0x5000);
    return;
  }
  const uint8_t low = SlotW0.Bytes()[0];
  const unsigned hundreds = SlotW0.Bytes()[1] & 0x0F;
  int exponent;
  if (hundreds == 1 || hundreds == 6) {
    exponent = static_cast<int>(FromBcdByte(low));
  } else {
    // 0 - low in BCD is 100 - (exponent + 100) modulo 100; zero (low byte 0) gives 0.
    exponent = -static_cast<int>(FromBcdByte(static_cast<uint8_t>(BcdWordSubtract(0, low))));
  }
  Regs.SetER(0, static_cast<uint16_t>(exponent));
}

void BcdScaleByPowerOfTen() {
  StandardFrame frame;
  const uint16_t n = Regs.ER(2);
  BcdLoadW0();
  const uint8_t lead = SlotW0.Lead();
  if (lead == 0) {
    BcdKindOfW0();
    return;
  }
  if (lead >= BcdFlaggedLead) {
    BcdSetInvalidW0();
  } else {
    const bool up = (n & 0x8000) == 0;
    const uint16_t magnitude = up ? n : static_cast<uint16_t>(0 - n);
    const uint16_t step = ByteAsBcd(static_cast<uint8_t>(magnitude));
    const uint16_t word = SlotW0.ExponentWord();
    const uint16_t scaled = (up ? BcdWordAdd(word, step) : BcdWordSubtract(word, step)) & 0x0FFF;
    const unsigned hundreds = scaled >> 8;
    const bool valid_digit = hundreds == 0 || hundreds == 1 || hundreds == 5 || hundreds == 6;
    // An exponent of -100 (word 0x0000 or 0x0500) is below the range like any other
    // underflow: left as it is, it would read as a valid number whose digits belong to
    // no exponent.
    const bool minus_hundred = (hundreds == 0 || hundreds == 5) && (scaled & 0xFF) == 0;
    if (valid_digit && !minus_hundred) {
      SlotW0.SetExponentWord(scaled);
    } else if (up && !valid_digit) {
      BcdSetInvalidW0();
    } else {
      SlotW0.Clear();
    }
  }
  BcdStoreResult();
  BcdKindOfW0();
}

void BcdLoadE() {
  StandardFrame frame;
  SlotW0.Set(BcdLiteral("2.7182818284590452353602"));
  BcdStoreResult();
}

void BcdLoadPi() {
  StandardFrame frame;
  BcdLoadPiW0();
  BcdStoreResult();
}

}  // namespace fw
