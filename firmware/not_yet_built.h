// Stand-ins for routines whose subsystems are not part of this build. Each does the
// least its callers rely on and never reports a success it did not earn.
#pragma once

#include <array>
#include <cstddef>

#include "runtime/code_tables.h"

namespace fw {

// A routine table whose every slot names one stand-in; each slot still gets its own ID.
template <std::size_t Count>
constexpr std::array<emu::Routine, Count> EverySlot(emu::Routine routine) {
  std::array<emu::Routine, Count> table{};
  table.fill(routine);
  return table;
}

// Every slot of the routine tables below names its table's stand-in.
void StatVariableNotYetBuilt();           // StatVariableTable: [ER0] = error value, R0 = 3
void MatrixOpNotYetBuilt();               // MatrixOpTable: R0 = 2, the token is not handled
void VerifyRelationNotYetBuilt();         // VerifyRelationTable: R0 = 3, not comparable
void RegressionDriverNotYetBuilt();       // RegressionDriverTable: R0 = 3
void RegressionEstimateNotYetBuilt();     // RegressionEstimateX/YTable: R0 = 3
void RegressionCorrelationNotYetBuilt();  // RegressionCorrelationTable: R0 = 0xF0

// ---- Evaluator families ----
// The number engine's random number "Ran#": ER0 = destination; [ER0] := the next random
// value, RAN updated, R0 := 0. It belongs beside the engine's other number utilities.
void BcdRandom();
// The number engine's operators on two-part values (ER0 = first operand and result, ER2 =
// second) and the reciprocal of a two-part value at [ER0]; R0 := the kind. They belong
// beside the engine's other pair operators.
void BcdPairAdd();
void BcdPairSub();
void BcdPairMul();
void BcdPairDiv();
void BcdPowerSetup();

}  // namespace fw
