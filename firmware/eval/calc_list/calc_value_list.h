// The variables a stored calculation asks for before it runs.
#pragma once

namespace fw {

// Walks the token string in EXECODEBUFTOP and lists in CALC_VAL_LIST (bytes 0-10, 0xFF
// where free) the variables A-F, x, y, z it reads, in the order of first use; a variable the
// calculation assigns ("A=...:") is not listed after that statement. StateDisp bit 0x40:
// every variable is listed without that analysis. R0 := 0, or 12 when nothing is listed
// outside that case. ER4, ER6, R8-R15 kept.
void BuildCalcValList();

}  // namespace fw
