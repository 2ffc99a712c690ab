// Cleaning the last digits of a computed W0, and rounding or truncating W0 at a digit.
#pragma once

namespace fw {

// Positions 3..0 reading 0000-0009 are cleared; 9991-9999 round up at position 4 and are
// cleared; then BcdNormalise. A special W0 is left untouched.
void BcdSnapLastDigits();
// The same decided on positions 7..4, clearing positions 7..0. XR4 and QR8 kept.
void BcdSnapCoarse();
// On the number at [ER0]: result pointers := ER0, ER2; a plain number (flag nibble 0) is
// coarsely snapped and stored back. R0 := its kind; XR4 and QR8 kept.
void BcdSnapEntry();

// With d in BcdShiftCount: keep 22 - d digits, rounding up when the first removed digit
// is 1-9 (up) or 5-9 (half); or keep 21 - d digits (truncate). Normalised; a carry past
// 9.99...E99 gives BcdInvalidValue and leaves d - 1 in BcdShiftCount.
void BcdRoundUpAtDigit();
void BcdRoundHalfAtDigit();
void BcdTruncateAtDigit();

}  // namespace fw
