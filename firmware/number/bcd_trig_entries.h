// The public entries of the circular and hyperbolic functions and of the angle of a
// point. ER0 = emulated address of the operand, which receives the result; R0 = its kind
// (0 ordinary, 3 the error value); R4-R15 and SP kept. A compact root form is turned into
// its decimal in memory first, a fraction into a decimal in the work slots; a special
// operand gives the error value; the 0x40 mark does not survive.
#pragma once

namespace fw {

// R2 = the angle unit (4 degrees, 5 radians, 6 grads; below 5 counts as degrees and above
// 5 as grads), or 0 for SETUP_ANGLE. All twelve store it in AngleUnitByte; only the
// circular members and their inverses read it.
void BcdSin();
void BcdCos();
void BcdTan();
void BcdAsin();
void BcdAcos();
void BcdAtan();
void BcdSinh();
void BcdCosh();
void BcdTanh();
void BcdAsinh();
void BcdAcosh();
void BcdAtanh();

// [ER0] := the angle of the point ([ER0], [ER2]) in the unit of SETUP_ANGLE, or always in
// radians; (0, 0) gives the error value.
void BcdPointAngle();
void BcdPointAngleRad();

}  // namespace fw
