// The per-type routines of the regression, indexed by the regression type 0-6
// (`MODE_sub` - 2): linear, quadratic, logarithmic, e-exponential, ab-exponential,
// power, inverse. Types that share a routine name it twice.
#pragma once

#include <array>

#include "runtime/code_tables.h"

namespace fw {

inline constexpr std::size_t RegressionTypes = 7;

extern const std::array<emu::Routine, RegressionTypes> RegressionDriverTable;
extern const std::array<emu::Routine, RegressionTypes> RegressionCorrelationTable;
extern const std::array<emu::Routine, RegressionTypes> RegressionEstimateXTable;
extern const std::array<emu::Routine, RegressionTypes> RegressionEstimateYTable;

}  // namespace fw
