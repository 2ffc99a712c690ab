// The distribution overlay of APPWORK: the list of x values with their probabilities, the
// result cell, and the working copy of the parameters, copied in from APPDATA when the mode
// starts and saved back when it ends.
#pragma once

#include <cstdint>

#include "firmware/number/bcd_number.h"
#include "runtime/ram_variable.h"

namespace fw {

// 45 rows of two numbers: the row's x, then its probability.
inline constexpr uint8_t DistrListRows = 45;
inline constexpr uint16_t DistrListRowBytes = 2 * BcdBytes;
inline constexpr emu::RamArea DistrList{0xBA68, DistrListRows* DistrListRowBytes};
// The first 14 bytes hold the result or the error value of the last calculation.
inline constexpr emu::RamArea DistrResult{0xBF54, 560};
// Nine numbers; each type reads only its own. Their lasting copy is APPDATA_DISTR.
inline constexpr emu::RamArea DistrParams{0xC184, 9 * BcdBytes};

// Emulated addresses of the parameters.
inline constexpr uint16_t DistrX = DistrParams.Address();
inline constexpr uint16_t DistrSigma = 0xC192;
inline constexpr uint16_t DistrMu = 0xC1A0;
inline constexpr uint16_t DistrLower = 0xC1AE;
inline constexpr uint16_t DistrUpper = 0xC1BC;
inline constexpr uint16_t DistrArea = 0xC1CA;
inline constexpr uint16_t DistrTrials = 0xC1D8;
inline constexpr uint16_t DistrP = 0xC1E6;
inline constexpr uint16_t DistrLambda = 0xC1F4;
static_assert(DistrLambda + BcdBytes == DistrParams.End());

// The parameter of a row kind (1 x … 9 λ), as the parameter screen numbers them.
inline constexpr uint16_t DistrParamAddress(uint8_t kind) {
  return static_cast<uint16_t>(DistrX + BcdBytes * (kind - 1));
}
static_assert(DistrParamAddress(9) == DistrLambda);

// The distribution type: MODE_sub while the mode runs.
inline constexpr uint8_t DistrNormalPd = 1;
inline constexpr uint8_t DistrNormalCd = 2;
inline constexpr uint8_t DistrInverseNormal = 3;
inline constexpr uint8_t DistrBinomialPd = 4;
inline constexpr uint8_t DistrBinomialCd = 5;
inline constexpr uint8_t DistrPoissonPd = 6;
inline constexpr uint8_t DistrPoissonCd = 7;

}  // namespace fw
