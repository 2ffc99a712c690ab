/*
 * Renders a number as digit text in the current base. Decimal output comes straight from the
 * packed BCD digits, with a minus sign. Binary, octal and hexadecimal output goes through the
 * 32-bit two's-complement word and is printed at a fixed width. Flagged or special numbers, and
 * words that PackedDigitsToInt32 marks as outside the range, produce only the terminator: the text
 * buffer starts zeroed and StoreGroup always writes at + 1 bytes.
 */
#include "firmware/eval/values/base_n_digits.h"

#include <array>
#include <cstdint>

#include "firmware/eval/values/base_n_words.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/text/charset.h"
#include "runtime/register_file.h"

namespace fw {

namespace {

using emu::Regs;

constexpr uint8_t kDecimalSub = 9;
constexpr uint8_t kBinarySub = 1;
constexpr uint8_t kOctalSub = 7;
constexpr uint8_t kFlaggedOrSpecial = 0x10;
constexpr unsigned kTextBytes = 40;

// For example, 11 gives 0x41 + 1, the letter B.
uint8_t DigitCharacter(unsigned digit) {
  // The letters A-F of the character set follow '9' after a gap of seven codes.
  return static_cast<uint8_t>(digit < 10 ? 0x30 + digit : 0x41 + digit - 10);
}

// The digits of the word, most significant first, each `bits` wide; leading zeros kept.
void PutFixedDigits(std::array<uint8_t, kTextBytes>& text, unsigned& at, uint32_t word, unsigned count,
                    unsigned bits, bool grouped) {
  const uint32_t mask = (1U << bits) - 1;
  for (unsigned remaining = count; remaining-- > 0;) {
    text[at++] = DigitCharacter((word >> (remaining * bits)) & mask);
    // A narrow space follows every fourth digit counted from the right, never after the last one;
    // word 0x00F5 in binary gives 0000 0000 1111 0101.
    if (grouped && remaining != 0 && remaining % 4 == 0) text[at++] = kCharNarrowSpace;
  }
}

}  // namespace

void FormatBaseNDigits() {
  ReturnSlot frame;
  SavedRegisters r4_to_r15(4, 12);
  const uint16_t number = Regs.ER(0);
  const uint16_t output = Regs.ER(2);
  std::array<uint8_t, kTextBytes> text{};
  unsigned at = 0;
  uint8_t lead = kFlaggedOrSpecial;
  LoadByte(number, lead);
  // Lead bytes of 0x10 and above mark a flagged or special number, which prints no digits.
  if (lead < kFlaggedOrSpecial) {
    Regs.SetER(12, number);
    BcdToPackedDigits();
    if (MODE_sub == kDecimalSub) {
      if (Regs.R[10] == 1) text[at++] = kCharNegativeSign;
      std::array<uint8_t, 10> digits{};
      // R8 down to R4 hold ten BCD digits, two per register with the high nibble first; R4 = 0x25
      // supplies the last two digits, 2 and 5.
      for (unsigned r = 8, i = 0; r >= 4; --r, i += 2) {
        digits[i] = static_cast<uint8_t>(Regs.R[r] >> 4);
        digits[i + 1] = static_cast<uint8_t>(Regs.R[r] & 0x0F);
      }
      // Leading zeros are dropped but the last digit is always kept, so zero prints as 0.
      unsigned first = 0;
      while (first + 1 < digits.size() && digits[first] == 0) ++first;
      for (unsigned i = first; i < digits.size(); ++i) text[at++] = DigitCharacter(digits[i]);
    } else {
      PackedDigitsToInt32();
      const bool outside = Regs.Flag(emu::FlagC);
      const uint32_t word = uint32_t{Regs.R[0]} | uint32_t{Regs.R[1]} << 8 | uint32_t{Regs.R[2]} << 16 |
                            uint32_t{Regs.R[3]} << 24;
      if (!outside) {
        // Binary shows only the low 16 bits. Octal uses 11 digits of 3 bits, so the top digit
        // shows the word's top two bits. Hexadecimal uses 8 digits.
        if (MODE_sub == kBinarySub)
          PutFixedDigits(text, at, word & 0xFFFF, 16, 1, true);
        else if (MODE_sub == kOctalSub)
          PutFixedDigits(text, at, word, 11, 3, false);
        else
          PutFixedDigits(text, at, word, 8, 4, false);
      }
    }
  }
  // The at + 1 bytes include the zero terminator left by the array's initialisation. The longest
  // text, 16 binary digits plus 3 spaces, uses 20 of the 40 bytes.
  StoreGroup(output, text.data(), at + 1);
}

}  // namespace fw
