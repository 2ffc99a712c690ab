/*
 * Keeps a number literal's digits one per byte in the frame's slot 2, then packs them into
 * mantissa bytes at [ER12]. AppendLiteralDigit must fill the buffer before PackLiteralDigits reads
 * it through EA.
 */
#include "firmware/eval/scan/literal_digits.h"

#include "firmware/eval/scan/calc_value.h"
#include "firmware/number/bcd_routine_frame.h"

namespace fw {

namespace {

using emu::Regs;

uint8_t DigitAt(uint16_t address) {
  uint8_t digit = 0;
  LoadByte(address, digit);
  return static_cast<uint8_t>(digit & 0x0F);
}

}  // namespace

void AppendLiteralDigit() {
  const uint8_t stored = Regs.R[10];
  if (stored >= LiteralDigitLimit) return;
  const uint8_t digit = static_cast<uint8_t>(Regs.R[0] & 0x0F);
  StoreGroup(static_cast<uint16_t>(Regs.ER(12) + ScanSlot2 + stored), &digit, 1);
  Regs.R[10] = static_cast<uint8_t>(stored + 1);
}

void PackLiteralDigits() {
  uint16_t to = Regs.ER(12);
  // With no digits stored, nothing is written and the mantissa keeps its bytes.
  if (Regs.R[10] == 0) return;
  const uint8_t lead = DigitAt(Regs.EA++);
  StoreGroup(to++, &lead, 1);
  --Regs.R[10];
  while (Regs.R[10] != 0) {
    // Digits 1, 2, 3, 4 become bytes 0x01, 0x23 and 0x40: the lead digit stands alone, then pairs
    // follow, and an odd last digit leaves the low nibble 0.
    uint8_t pair = static_cast<uint8_t>(DigitAt(Regs.EA++) << 4);
    --Regs.R[10];
    if (Regs.R[10] != 0) {
      pair = static_cast<uint8_t>(pair | DigitAt(Regs.EA++));
      --Regs.R[10];
    }
    StoreGroup(to++, &pair, 1);
  }
}

}  // namespace fw
