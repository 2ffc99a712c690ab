// The statistics of the current list as the result screens and the QR text ask for them:
// each writes one value into a 14-byte number and answers its status, 1 when the value
// cannot be given.
#pragma once

#include <array>
#include <cstdint>

#include "firmware/number/bcd_number.h"

namespace fw {

using StatValueRoutine = uint8_t (*)(BcdNumber& number);

// The result lists, in their rows' order: one-variable and two-variable data.
extern const std::array<StatValueRoutine, 13> StatResultList1;
extern const std::array<StatValueRoutine, 23> StatResultList2;

// The number of data (frequencies counted); nonzero when there is nothing to count.
uint8_t StatCountN(BcdNumber& number);
uint8_t StatQuartile1(BcdNumber& number);
// The regression of type MODE_sub: a, b, c (quadratic) and the correlation coefficient r.
uint8_t RegressionCoefA(BcdNumber& number);
uint8_t RegressionCoefB(BcdNumber& number);
uint8_t RegressionCoefC(BcdNumber& number);
uint8_t RegressionCorrelationR(BcdNumber& number);

}  // namespace fw
