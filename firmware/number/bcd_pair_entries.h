// Entries on a two-part value a + b i: 28 bytes at ER0, a at +0 and b at +14. R4-R15 and
// SP kept. Their callers read the outcome from the result's kind, so R0 = 0 where a Part
// of the result already says it.
#pragma once

namespace fw {

// a := sqrt(a^2 + b^2), b := 0. A special part makes a the error value with R0 = 0. When
// a or b is zero the result is the other's magnitude; when both exponents lie in -49..48
// the squares are added, otherwise the smaller part is divided by the larger first so
// that nothing leaves the range. R0 = the kind of the last step.
void BcdPairMagnitude();
// For a real value (b zero): a := sqrt(a), or a := 0 and b := sqrt(-a) for a negative a.
// The root stays exact as a root form on the natural display. A nonzero or special b, or
// a special a, makes a the error value with R0 = 3; otherwise R0 = 0.
void BcdSqrtToPair();

}  // namespace fw
