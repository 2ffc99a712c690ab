/*
 * Converts between 32-bit unsigned integers and the decimal numbers in base 256. Building starts
 * from zero, adds the bytes top first and multiplies by 256 between them. Taking apart divides by
 * 256 three times; each remainder gives the next byte up.
 */
#include "firmware/number/bcd_int32_conversions.h"

#include "firmware/number/bcd_number.h"
#include "runtime/bcd_bridges.h"

namespace fw {

namespace {

constexpr BcdNumber kByteBase = BcdLiteral("256");
constexpr unsigned kDividedRounds = 3;

}  // namespace

void BcdFromInt32(uint8_t* number, uint32_t value) {
  emu::CallBcdSetSmallInt(0, number);
  for (int shift = 24; shift >= 0; shift -= 8) {
    BcdNumber byte{};
    emu::CallBcdFromByte(static_cast<uint8_t>(value >> shift), byte.data());
    emu::CallBcdAddAlt(number, byte.data());
    if (shift != 0) emu::CallBcdMul(number, kByteBase.data());
  }
}

uint32_t BcdToInt32(uint8_t* number) {
  uint32_t result = 0;
  BcdNumber quotient{};
  for (unsigned round = 0; round <= kDividedRounds; ++round) {
    const unsigned shift = 8 * round;
    if (round < kDividedRounds) {
      quotient = kByteBase;
      emu::CallBcdDivMod(number, quotient.data());  // number := the remainder
    }
    result |= uint32_t{emu::CallBcdToByte(number)} << shift;
    // On the last round quotient still holds the round-2 quotient, so number is left at value /
    // 2^24.
    emu::CallBcdCopy(number, quotient.data());
  }
  return result;
}

}  // namespace fw
