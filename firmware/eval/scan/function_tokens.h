// The scanner-class handlers of the tokens that open something: the functions written with
// their bracket and the prefixes (class 1), and the special functions (class 0), which are
// computed at once by a routine that reads its own arguments.
#pragma once

#include <array>

#include "runtime/code_tables.h"

namespace fw {

// ER0 = token (also 0x00C0, the negative sign, from the infix handler). R2 = 0 or an
// error; R7 := 1 after a push.
void ScanPrefixFunctionToken();
// ER0 = token 0x50-0x5F. R2 = 0 or an error; R7 := 4 after a computed special function.
void ScanSpecialFunctionToken();

// The routine of each special function 0x50-0x5B (index = token - 0x50); none for 0x53.
// Tests put their own routines here for a while.
inline constexpr unsigned SpecialFunctionCount = 12;
extern std::array<emu::Routine, SpecialFunctionCount> SpecialFunctionRoutines;

}  // namespace fw
