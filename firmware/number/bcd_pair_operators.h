// Operators on two-part (complex) values: 28 bytes, the real part at +0 and the imaginary
// part at +14. The result replaces the value at ER0; R0 := its kind.
#pragma once

namespace fw {

// ER0 = first operand (and result), ER2 = second.
void BcdPairAdd();
void BcdPairSub();
void BcdPairMul();
void BcdPairDiv();

// ER0 = x (and result), ER2 = y: the magnitude to [ER0], the angle to [ER2].
void BcdPolarPartB();
// ER0 = r (and result), ER2 = the angle: r cos t to [ER0], r sin t to [ER2].
void BcdPolarToRect();
// The part selectors "ReP(", "ImP(", "Conjg(" and "Arg(".
void BcdRealPart();
void BcdImagPart();
void BcdConjugate();
void BcdArgument();
// The final adjustment of a two-part result: a special real part answers its kind; else
// both parts get the snap of BcdAdjustKeepFlag, and when either comes out special the
// value becomes the error value (real part kind 3, imaginary part 0) with R0 = 3.
void BcdComplexPartSelect();

}  // namespace fw
