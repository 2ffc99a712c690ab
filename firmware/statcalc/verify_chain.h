// The verify feature's evaluation of a line such as 1 < 2 <= 2: each side scanned, each
// neighbouring pair compared through VerifyRelationTable.
#pragma once

namespace fw {

// Converted routine run through CallCalcWithText: ER0 = the word holding the scan position
// in the token text, ER2 = the cleared 28-byte result record. R0 = 0 with the record
// (1 or 0, 0): 1 when every link holds. Otherwise the error: 1 break, 2 syntax (no
// relation, an unknown one, a chain that changes direction), 3 not comparable, or the
// scanner's own status. R4-R15 kept.
void VerifyRelationChain();

// The 16-bit scan position at [ER4] less one; ER0 kept.
void StepTokenPointerBack();

}  // namespace fw
