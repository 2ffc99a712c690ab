// Steps that every public entry of the number engine shares, between its frame
// (StandardFrame: the return slot, the result addresses, XR4 and QR8 saved) and its
// worker.
#pragma once

#include <cstdint>

namespace fw {

// R4 := the entry's function code, and BcdFunctionCode := R4, where the shared bodies and
// the workers read it.
void SetFunctionCode(uint8_t code);

// W0 := [ER0], checked: false for a special operand, which leaves W0 the error value;
// otherwise the operand has become a plain decimal (or the error value, for a form
// BcdFractionToDecimal cannot read).
bool LoadPlainOperand();

// Turns both unpacked operands into plain decimals with BcdFractionToDecimal, which works
// on W0 alone and overwrites W1 and W3: the first operand waits in T2 while the second is
// converted, then they change places. A flag nibble other than 0 and 0x2 makes that
// operand the error value.
void ConvertOperandPair();

// BcdStoreResult, then R0 := BcdKindOfW0 (Z set for an ordinary number).
void StoreResultAndKind();

}  // namespace fw
