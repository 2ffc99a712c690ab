// Comparison of two numbers in memory on conditioned copies, leaving the operands as
// they are.
#pragma once

namespace fw {

// ER0, ER2 = emulated addresses of two numbers; R0 := their BcdRelationCode (0xF0 when
// either copy is not a plain number after conditioning: root forms and fractions become
// decimals, the 0x40 mark is dropped). XR4, QR8 and ER14 kept.
void CompareOperandCopies();   // only equal values compare equal
void CompareOperandCopiesB();  // with the user-level cancellation rule: nearly equal is equal

}  // namespace fw
