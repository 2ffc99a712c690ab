// Where the statistics result screens and the QR text take their statistics from: the
// statistics routines, or fixed values under test.
#pragma once

#include <cstdint>
#include <span>

#include "firmware/statcalc/stat_values.h"

namespace fw {

struct StatValueSource {
  std::span<const StatValueRoutine> one_variable;
  std::span<const StatValueRoutine> two_variable;
  StatValueRoutine count_n;
  StatValueRoutine quartile1;
  StatValueRoutine coef_a;
  StatValueRoutine coef_b;
  StatValueRoutine coef_c;
  StatValueRoutine correlation_r;
};
extern StatValueSource StatValues;

// Row `index` of the one-variable (A) or two-variable (B) result list into `number`; its
// status, 1 (no value) for an index past the list.
uint8_t CallStatValueA(BcdNumber& number, int index);
uint8_t CallStatValueB(BcdNumber& number, int index);

}  // namespace fw
