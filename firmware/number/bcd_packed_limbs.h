// Packed decimal digits and binary eight-digit limbs (0 .. 10^8 - 1), both ways, for the
// product and the quotient that work in binary on decimal operands.
#pragma once

#include <cstdint>

#include "firmware/number/bcd_packed.h"

namespace fw::packed_limbs {

inline constexpr uint64_t kLimb = 100000000;  // 10^8: a limb holds eight digits

// Eight packed digits as a binary number: neighbouring digits, then pairs of them, then
// pairs of those are combined, each step in every lane of the word at once.
inline uint64_t LimbOf(uint32_t packed) {
  uint32_t v = (packed & 0x0F0F0F0F) + ((packed >> 4) & 0x0F0F0F0F) * 10;
  v = (v & 0x00FF00FF) + ((v >> 8) & 0x00FF00FF) * 100;
  return (v & 0xFFFF) + (v >> 16) * 10000;
}

inline uint32_t PackedPair(uint32_t two_digits) {
  return (two_digits / 10) << 4 | two_digits % 10;
}
inline uint32_t PackedQuad(uint32_t four_digits) {
  return PackedPair(four_digits / 100) << 8 | PackedPair(four_digits % 100);
}
// A limb 0..99999999 as eight packed digits.
inline uint64_t PackedLimb(uint64_t limb) {
  const auto v = static_cast<uint32_t>(limb);
  return uint64_t{PackedQuad(v / 10000)} << 16 | PackedQuad(v % 10000);
}

// The four limbs of a group of up to 32 digits, lowest first.
inline void SplitIntoLimbs(const PackedDigits& p, uint64_t (&limbs)[4]) {
  limbs[0] = LimbOf(static_cast<uint32_t>(p.low));
  limbs[1] = LimbOf(static_cast<uint32_t>(p.low >> 32));
  limbs[2] = LimbOf(static_cast<uint32_t>(p.high));
  limbs[3] = LimbOf(static_cast<uint32_t>(p.high >> 32));
}

}  // namespace fw::packed_limbs
