// The operator handlers for matrix and vector operands, chosen by the token dispatcher.
// ER0 = operand and result, ER2 = second operand; status in R0.
#pragma once

#include <array>

#include "runtime/code_tables.h"

namespace fw {

extern const std::array<emu::Routine, 21> MatrixOpTable;

}  // namespace fw
