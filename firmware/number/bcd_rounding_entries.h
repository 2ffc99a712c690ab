// The rounding entries: ER0 = emulated address of the operand, replaced by the result;
// R0 = its kind, R4-R15 and SP kept. Any flagged operand (a fraction, a root form, a
// marked or special value) gives the error value: callers convert first.
#pragma once

namespace fw {

// The nearest whole number, half away from zero.
void BcdIntegerOpA();
// R2 = one more than the digits kept (11 keeps the display's 10); 24 or more keep 22 and
// decide on the 23rd. The last kept digit gains one unit when the first dropped digit is
// 1 or more (up) or 5 or more (half up); the dropped digits become zero. A rounding that
// would pass 9.99...E99 cuts the operand at the same digit instead.
void BcdRoundUpDigits();
void BcdRoundDigits();

}  // namespace fw
