// Exact fractions in the 14-byte number (flag nibble 0x2): a whole part W, a numerator N
// and a denominator D written as decimal digits from the first digit nibble on, the fields
// separated by the nibble 0xA (N, D or W, N, D), followed by zeros; byte 12 the BCD count
// of the nibbles used (at most 10), byte 13 the sign byte (0x01 positive, 0x06 negative).
// The value is +-(W + N/D). Byte 7 = 0x01 is the simplifiable mark of an unreduced result.
//
// In a work slot the count is byte +0, the sign byte +1 and the mark byte +6.
// FractionPartCode chooses what the readers return (see below).
#pragma once

#include <cstdint>

namespace fw {

inline constexpr uint8_t FractionSeparator = 0xA;
inline constexpr unsigned FractionMaxNibbles = 10;
inline constexpr uint8_t FractionSignPositive = 0x01;
inline constexpr unsigned FractionMarkSlotByte = 6;
inline constexpr uint8_t FractionSimplifiableMark = 0x01;
// From this FractionPartCode on the readers keep numerator and denominator apart.
inline constexpr uint8_t FractionKeepPair = 0x0B;

// W0 numerator (non-zero, its sign the fraction's), W1 denominator (positive), W2 whole
// part (zero for none; its sign is not read), all whole numbers: W0 := the fraction. One
// that needs more than 10 nibbles becomes its decimal value instead: N / D, plus W
// afterwards, then BcdSnapLastDigits. A special W0 is returned unchanged. W2 and W3 (and
// W1 in the decimal case) are changed; T0-T2 kept.
void BcdPackFraction();

// A plain W0 stays, W1 := 1. A fraction: with FractionPartCode 0x0B or more W0 := the
// signed numerator of the improper fraction (W x D + N), W1 := D; below that W0 := its
// decimal value (23 digits truncated, then snapped), W1 := 1. Any other flag nibble, or a
// fraction without a separator, gives BcdInvalidValue. W0-W3 are changed; T0-T2 kept.
void BcdUnpackFraction();

// FractionPartCode := 0, then BcdUnpackFraction: W0 := its plain decimal value, W1 := 1.
void BcdFractionToDecimal();

// By FractionPartCode, from a fraction in W0: 0 the whole part (signed; zero when there
// is none), 1 the numerator (signed), 2 the denominator (positive), 3 or more the first
// field (signed), as a plain whole number in W0. Anything that is not a fraction stays.
// Only W0 and W3 change.
void BcdFractionPart();

// R0 := the position (from 1 at the lowest digit) of the lowest separator nibble among
// W3's 24 mantissa nibbles; 0 when there is none below position 23.
void BcdFindSeparatorW3();

}  // namespace fw
