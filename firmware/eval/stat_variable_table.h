// One routine per constant or statistics-variable token: entries 0 and 1 the constants e
// and pi, then the sums, n, minima and maxima, means, regression coefficients, deviations,
// Ran#, quartiles, median and variances. ER0 = destination; status in R0.
#pragma once

#include <array>

#include "runtime/code_tables.h"

namespace fw {

extern const std::array<emu::Routine, 33> StatVariableTable;

}  // namespace fw
