// Short entries that the calculation executive, the equation handlers and the random
// generator call with their operands already in fixed registers. Each reserves and releases
// the return slot and hands R0 and the flags of the routine it calls back.
#pragma once

namespace fw {

void BcdMulExactA();  // [ER4] := [ER4] x [ER6]
void BcdMulExactB();  // [ER8] := [ER8] x [ER12]
void BcdMulExactC();  // [ER4] := [ER4] x [ER2]
void BcdCopyStubA();  // [ER8] := [ER4]
void BcdCopyStubB();  // [ER10] := [ER4]
// ER0 = x: the flags of comparing BcdSignOf's answer with 1 (Z when x is zero).
void BcdSignOfStub();

}  // namespace fw
