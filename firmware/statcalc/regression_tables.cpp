#include "firmware/statcalc/regression_tables.h"

#include "firmware/not_yet_built.h"

namespace fw {

constinit const std::array<emu::Routine, RegressionTypes> RegressionDriverTable =
    EverySlot<RegressionTypes>(RegressionDriverNotYetBuilt);
constinit const std::array<emu::Routine, RegressionTypes> RegressionCorrelationTable =
    EverySlot<RegressionTypes>(RegressionCorrelationNotYetBuilt);
constinit const std::array<emu::Routine, RegressionTypes> RegressionEstimateXTable =
    EverySlot<RegressionTypes>(RegressionEstimateNotYetBuilt);
constinit const std::array<emu::Routine, RegressionTypes> RegressionEstimateYTable =
    EverySlot<RegressionTypes>(RegressionEstimateNotYetBuilt);

}  // namespace fw
