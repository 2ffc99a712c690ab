// One handler per function token: entry = token - 0x60 for the tokens 0x60-0xFF, and the
// complex-mode operators in entries 160-170. ER0 = operand and result; status in R0.
#pragma once

#include <array>

#include "runtime/code_tables.h"

namespace fw {

extern const std::array<emu::Routine, 171> FunctionTokenTable;

}  // namespace fw
