#include "firmware/statcalc/regression_tables.h"

#include "firmware/statcalc/statistics/regression.h"

namespace fw {

// The quadratic's driver entry is never reached: the entries divert that type before the
// table; its x̂ and r are the linear regression's of the same data.
constinit const std::array<emu::Routine, RegressionTypes> RegressionDriverTable = {
    RegDriverLinear,        RegDriverLinear, RegDriverLogarithmic, RegDriverExponential,
    RegDriverAbExponential, RegDriverPower,  RegDriverInverse,
};
constinit const std::array<emu::Routine, RegressionTypes> RegressionCorrelationTable = {
    RegCorrLinear,      RegCorrLinear, RegCorrLogarithmic, RegCorrExponential,
    RegCorrExponential, RegCorrPower,  RegCorrInverse,
};
constinit const std::array<emu::Routine, RegressionTypes> RegressionEstimateXTable = {
    RegXLinear, RegXLinear, RegXLogarithmic, RegXExponential, RegXAbExponential, RegXPower, RegXInverse,
};
constinit const std::array<emu::Routine, RegressionTypes> RegressionEstimateYTable = {
    RegYLinear, RegYQuadratic, RegYLogarithmic, RegYExponential, RegYAbExponential, RegYPower, RegYInverse,
};

}  // namespace fw
