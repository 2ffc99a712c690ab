// Whole-number tests on the work slots that the exact routines and the utilities decide by.
#pragma once

namespace fw {

// R0 := 0 when W0 is zero or a plain whole number with exponent 0..22 (either sign),
// else 1; Z set when 0. W0 unchanged.
void BcdIsIntegerW0();
// The same with exponent 0..9 (whole numbers of at most ten digits).
void BcdIsSmallIntegerW0();
// R0 := 2 when the lead byte of W0 or W1 is 0x0A or more, else 1 when either is not whole
// by BcdIsIntegerW0, 0 when both are. W0 and W1 come back as they were.
void BcdAreIntegersW0W1();
// R0 := the number of consecutive zero digits of W0's 24 mantissa positions from the
// lowest up (24 for zero).
void BcdTrailingZerosW0();
// R0 := 1 when the units digit of W3 is odd, else 0 (also for exponents of 20 or more and
// for negative exponents). W3 is destroyed; BcdShiftCount keeps the shift count.
void BcdIsOddW3();

}  // namespace fw
