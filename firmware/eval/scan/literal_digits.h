// The digit buffer of a number literal: slot 2 of the scan frame, one digit per byte.
#pragma once

#include <cstdint>

namespace fw {

// A literal keeps no more digits than a number holds.
inline constexpr uint8_t LiteralDigitLimit = 23;

// R0 = a digit token (its low nibble is the digit), R10 = digits stored, ER12 = frame:
// the digit goes to [ER12 + 56 + R10] and R10 + 1, until 23 are stored; later digits are
// dropped. Every other register kept.
void AppendLiteralDigit();
// R10 digit bytes read from [EA] on (EA advances) packed into the mantissa at [ER12]: the
// first in byte 0, then two to a byte, high nibble first. R10 ends at 0; ER12 kept.
void PackLiteralDigits();

}  // namespace fw
