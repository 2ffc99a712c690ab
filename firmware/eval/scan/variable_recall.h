// Recalling a variable for an evaluation: the variable store's value, cut to an integer
// and range-checked in base-N calculation.
#pragma once

namespace fw {

// R0 = variable slot, ER2 = destination (28 bytes: both parts in every mode). R0 := status,
// Z clear on failure. R6 and ER12 kept.
void RecallVariableForEval();

}  // namespace fw
