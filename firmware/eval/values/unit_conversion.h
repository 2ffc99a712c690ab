// The two-byte unit-conversion tokens (prefix 0xFE or 0xFA).
#pragma once

namespace fw {

// ER0 = the conversion token, ER12 = frame: converts slot 0; R0 := status.
void EvalUnitConversion();

}  // namespace fw
