/*
 * Builds, during compilation, the table of routines that load a constant or a statistics variable,
 * indexed by the variable's token number. The two constant loaders are wrapped so that they also
 * answer a zero status in R0, as the table's callers read a status there.
 */
#include "firmware/eval/stat_variable_table.h"

#include "firmware/number/bcd_number_utilities.h"
#include "firmware/statcalc/statistics/regression.h"
#include "firmware/statcalc/statistics/stat_quartiles.h"
#include "firmware/statcalc/statistics/stat_variable_entries.h"
#include "runtime/register_file.h"

namespace fw {

namespace {

constexpr uint8_t kEulerEntry = 0;
constexpr uint8_t kPiEntry = 1;
constexpr uint8_t kRandomNumberEntry = 25;

// The engine's loaders leave R0 as they find it; a table routine answers its status there.
void LoadEuler() {
  BcdLoadE();
  // Without this, R0 would keep whatever the caller left there, and a nonzero byte could be taken
  // as an error status.
  emu::Regs.R[0] = 0;
}
void LoadPi() {
  BcdLoadPi();
  emu::Regs.R[0] = 0;
}

// The constants and Ran# are the engine's.
constexpr std::array<emu::Routine, 33> Entries() {
  // The array is value-initialised, so any index not assigned below would stay a null routine;
  // every index from 0 to 32 is assigned.
  std::array<emu::Routine, 33> table{};
  table[kEulerEntry] = LoadEuler;
  table[kPiEntry] = LoadPi;
  table[2] = StatSumX2;
  table[3] = StatSumX;
  table[4] = StatCountN;
  table[5] = StatSumY2;
  table[6] = StatSumY;
  table[7] = StatSumXY;
  table[8] = StatSumX3;
  table[9] = StatSumX2Y;
  table[10] = StatSumX4;
  table[11] = StatMinX;
  table[12] = StatMaxX;
  table[13] = StatMinY;
  table[14] = StatMaxY;
  table[15] = StatMeanX;
  table[16] = StatMeanY;
  table[17] = RegressionCoefA;
  table[18] = RegressionCoefB;
  table[19] = RegressionCoefC;
  table[20] = RegressionCorrelationR;
  table[21] = StatPopSdX;
  table[22] = StatSampleSdX;
  table[23] = StatPopSdY;
  table[24] = StatSampleSdY;
  table[kRandomNumberEntry] = BcdRandom;
  table[26] = StatQuartile1;
  table[27] = StatQuartile3;
  table[28] = StatMedian;
  table[29] = StatPopVarX;
  table[30] = StatSampleVarX;
  table[31] = StatPopVarY;
  table[32] = StatSampleVarY;
  return table;
}

}  // namespace

// constinit forces the table to be built during compilation, so no startup code has to fill it
// before first use.
constinit const std::array<emu::Routine, 33> StatVariableTable = Entries();

}  // namespace fw
