// The relation handlers of the verify feature, in relation-index order (=, <, >, !=, <=,
// >=). ER0 = left, ER2 = right operand; R0 = 0 with the truth value in R1, or 3.
#pragma once

#include <array>

#include "runtime/code_tables.h"

namespace fw {

extern const std::array<emu::Routine, 6> VerifyRelationTable;

}  // namespace fw
