// Conversions between a number and the base-N application's 32-bit two's-complement word.
//
// XR0 holds the word, R0 least significant. The packed digit form is the ten decimal digits
// of a magnitude, two per byte, most significant first in R8 down to R4.
#pragma once

namespace fw {

// XR0 := -XR0 (modulo 2^32).
void Int32Negate();

// ER0 = ER12 = a number below 10^10 in magnitude. R8..R4 := the digits of the whole part of
// its magnitude, R10 := 1 when it is negative, else 0.
void BcdToPackedDigits();

// R8..R4 and the sign in R10 -> XR0, modulo 2^32. C set when MODE_sub is 1 (base 2) and the
// signed value lies outside the 16-bit range; the sign is applied either way.
void PackedDigitsToInt32();

// XR0 -> R8..R4 (the magnitude) and R9: 0 for zero, 1 positive, 6 negative.
void Int32ToPackedDigits();

// R8..R4 and R9 -> the whole number at [ER14].
void PackedDigitsToBcd();

}  // namespace fw
