// The relations of the verify feature: which tokens are relations, and the six routines
// that compare two numbers for them.
#pragma once

#include <cstdint>

namespace fw {

// A relation token of the verify feature (=, ≠, <, >, ≤, ≥): 0xA5 and 0xFB01-0xFB05.
bool HasRelationToken(uint16_t token);

// Converted routines. ER0 = the first number, which receives the outcome; ER2 = the second
// (unchanged). The first number becomes 1 (true) or 0 (false) with R0 = 0 and R1 its first
// byte; a special operand gives the special value of kind 3 and R0 = 3. R2-R15 kept.
// Equality also holds when the engine's quotient of the two is exactly 1.
void RelationEqual();
void RelationLess();
void RelationGreater();
void RelationNotEqual();
void RelationLessEqual();
void RelationGreaterEqual();

}  // namespace fw
