// The statistics of the current list for native callers (the result screens, the QR
// text): each passes a 14-byte number to one statistics routine and answers its R0.
#include "firmware/statcalc/stat_values.h"

#include "firmware/statcalc/statistics/regression.h"
#include "firmware/statcalc/statistics/stat_quartiles.h"
#include "firmware/statcalc/statistics/stat_variable_entries.h"
#include "runtime/emu_memory.h"
#include "runtime/register_file.h"

namespace fw {

namespace {

// Runs one no-argument statistics routine on a host number: the 14 bytes are handed to the
// emulated side, the routine works on them, and R0 is the answer.
template <void (*Routine)()>
uint8_t StatVariableEntry(BcdNumber& number) {
  // pushed is what EmuPassBuffer reports; only when it is nonzero is anything popped back into
  // number, so with 0 the caller's bytes stay as they came.
  const unsigned pushed = emu::EmuPassBuffer(0, number.data(), BcdBytes);
  Routine();
  // R0 is captured straight after the routine, before the buffer is popped back into number.
  const uint8_t status = emu::Regs.R[0];
  if (pushed != 0) emu::EmuPop(number.data(), BcdBytes);
  return status;
}

}  // namespace

// The one-variable list: mean, the two sums, population and sample spread, n, then minimum, Q1,
// median, Q3 and maximum.
const std::array<StatValueRoutine, 13> StatResultList1 = {
    StatVariableEntry<StatMeanX>,     StatVariableEntry<StatSumX>,   StatVariableEntry<StatSumX2>,
    StatVariableEntry<StatPopVarX>,   StatVariableEntry<StatPopSdX>, StatVariableEntry<StatSampleVarX>,
    StatVariableEntry<StatSampleSdX>, StatVariableEntry<StatCountN>, StatVariableEntry<StatMinX>,
    StatVariableEntry<StatQuartile1>, StatVariableEntry<StatMedian>, StatVariableEntry<StatQuartile3>,
    StatVariableEntry<StatMaxX>,
};

// The two-variable list: the x block, the same block for y, the cross and power sums, then the
// extremes of x and of y.
const std::array<StatValueRoutine, 23> StatResultList2 = {
    StatVariableEntry<StatMeanX>,     StatVariableEntry<StatSumX>,       StatVariableEntry<StatSumX2>,
    StatVariableEntry<StatPopVarX>,   StatVariableEntry<StatPopSdX>,     StatVariableEntry<StatSampleVarX>,
    StatVariableEntry<StatSampleSdX>, StatVariableEntry<StatCountN>,     StatVariableEntry<StatMeanY>,
    StatVariableEntry<StatSumY>,      StatVariableEntry<StatSumY2>,      StatVariableEntry<StatPopVarY>,
    StatVariableEntry<StatPopSdY>,    StatVariableEntry<StatSampleVarY>, StatVariableEntry<StatSampleSdY>,
    StatVariableEntry<StatSumXY>,     StatVariableEntry<StatSumX3>,      StatVariableEntry<StatSumX2Y>,
    StatVariableEntry<StatSumX4>,     StatVariableEntry<StatMinX>,       StatVariableEntry<StatMaxX>,
    StatVariableEntry<StatMinY>,      StatVariableEntry<StatMaxY>,
};

// These host overloads share their names with the no-argument routines; the static_cast makes the
// template argument the no-argument routine, not this overload.
uint8_t StatCountN(BcdNumber& number) {
  return StatVariableEntry<static_cast<void (*)()>(StatCountN)>(number);
}
uint8_t StatQuartile1(BcdNumber& number) {
  return StatVariableEntry<static_cast<void (*)()>(StatQuartile1)>(number);
}
uint8_t RegressionCoefA(BcdNumber& number) {
  return StatVariableEntry<static_cast<void (*)()>(RegressionCoefA)>(number);
}
uint8_t RegressionCoefB(BcdNumber& number) {
  return StatVariableEntry<static_cast<void (*)()>(RegressionCoefB)>(number);
}
uint8_t RegressionCoefC(BcdNumber& number) {
  return StatVariableEntry<static_cast<void (*)()>(RegressionCoefC)>(number);
}
uint8_t RegressionCorrelationR(BcdNumber& number) {
  return StatVariableEntry<static_cast<void (*)()>(RegressionCorrelationR)>(number);
}

}  // namespace fw
