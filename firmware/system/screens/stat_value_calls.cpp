/*
 * Binds the statistics routines into StatValues and calls rows of its one- and two-variable result
 * lists.
 */
#include "firmware/system/screens/stat_value_calls.h"

namespace fw {
namespace {

constexpr uint8_t kNoValue = 1;

uint8_t CallRow(std::span<const StatValueRoutine> list, BcdNumber& number, int index) {
  // A negative index, one past the list, or a null entry answers 1 without touching `number`.
  if (index < 0 || static_cast<std::size_t>(index) >= list.size() || list[index] == nullptr) return kNoValue;
  return list[index](number);
}

}  // namespace

StatValueSource StatValues = {
    StatResultList1, StatResultList2, StatCountN,      StatQuartile1,
    RegressionCoefA, RegressionCoefB, RegressionCoefC, RegressionCorrelationR,
};

uint8_t CallStatValueA(BcdNumber& number, int index) {
  return CallRow(StatValues.one_variable, number, index);
}

uint8_t CallStatValueB(BcdNumber& number, int index) {
  return CallRow(StatValues.two_variable, number, index);
}

}  // namespace fw
