// The angle-unit conversion entry.
#pragma once

namespace fw {

// ER0 = emulated address of an angle, R2 = its unit (4 degrees, 5 radians, 6 gradians;
// compared with 5 only). Converts it in place into the unit of SETUP_ANGLE and returns R0
// = the kind; R4-R15 and SP kept. When the units agree nothing is stored and R0 = 0, so
// the operand keeps its bytes and its 0x40 mark (a root form has become its decimal).
void BcdConvertAngleUnit();

}  // namespace fw
