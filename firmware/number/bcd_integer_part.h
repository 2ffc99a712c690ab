// Whole-number rounding and truncation of W0 and the two whole-number tests.
#pragma once

namespace fw {

// W0 := the nearest whole number, a fraction of one half or more going away from zero;
// BcdUserCompareFlag := 0.
void BcdRoundToInteger();
// W0 := its whole-number part, toward zero; BcdUserCompareFlag := 1.
void BcdTruncateToInteger();
// R0 := 0 when W0 is whole (zero included), with its units digit in BcdUnitsDigit; 1 when a
// non-zero digit lies below the units position. Sign ignored.
void BcdWholeNumberTest();
// As BcdWholeNumberTest, but the 22nd and 23rd significant digits always count as
// fraction digits.
void BcdFractionTest();
// For all four a special W0 is left as it is and R0 := its lead byte.

}  // namespace fw
