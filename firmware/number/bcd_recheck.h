// The operand check of the public entries run on two numbers in memory.
#pragma once

namespace fw {

// [ER0] and [ER2] loaded into W0 and W1, checked as the entries check their operands (a
// special one answers R0 = 1; otherwise their 0x40 marks are dropped, R0 = 0) and stored
// back. R4-R15 and SP kept.
void BcdRecheck();

}  // namespace fw
