#include "firmware/number/bcd_byte_convert.h"

#include "firmware/number/bcd_digits.h"
#include "firmware/number/bcd_routine_frame.h"

namespace fw {

using emu::Regs;

void BcdByteToBcd() {
  const unsigned value = Regs.R[0];
  Regs.SetER(0, static_cast<uint16_t>((value / 100) << 8 | ToBcdByte(value % 100)));
}

// Every digit counts, so a word above 255 gives its value modulo 256.
void BcdBcdToByte() {
  const uint16_t word = Regs.ER(0);
  const unsigned value =
      ((word >> 12) & 0x0F) * 1000u + ((word >> 8) & 0x0F) * 100u + FromBcdByte(static_cast<uint8_t>(word));
  Regs.R[0] = static_cast<uint8_t>(value);
  Regs.SetFlag(emu::FlagC, false);
  SetByteFlags(Regs.R[0]);
}

}  // namespace fw
